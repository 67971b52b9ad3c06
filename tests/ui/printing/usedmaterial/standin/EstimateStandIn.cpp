// Writes each argument, ended by a zero byte, into the file that the
// environment variable KV_ESTIMATE_RECORD names.
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const char *record = std::getenv("KV_ESTIMATE_RECORD");
    if (!record)
        return 2;
    std::FILE *file = std::fopen(record, "wb");
    if (!file)
        return 3;
    for (int i = 1; i < argc; ++i) {
        std::fputs(argv[i], file);
        std::fputc('\0', file);
    }
    return std::fclose(file) == 0 ? 0 : 4;
}
