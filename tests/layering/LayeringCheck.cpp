/*
 * Checks that the sources below src/ keep to the order of floors and returns one message for each
 * breach. Run collects the files, then takes quoted includes and the links in CMakeLists.txt files
 * through the same rule, CheckStep. That rule either reports a step upwards or, between two
 * folders of one floor, records it in m_edges. The search for circles works on those edges, so it
 * has to come last. Floors count from 0 in the code and from 1 in the messages.
 */
#include "LayeringCheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace Layering {

namespace {

// Where a path under src/ stands: its floor (the top folder's place in the
// order), the part of its folder (0 the folder's own code, 1 its reports/,
// 2 its forms/) and its folder.
struct Place {
    std::string Top;
    // Stays -1 when the top folder is not among the floors, or when the path has no folder at all.
    int Floor = -1;
    int Part = 0;
    std::string Folder;
};

// Names a part for the messages; values other than 1 and 2 read as the folder's own code.
const char *PartName(int part)
{
    return part == 2 ? "forms/" : part == 1 ? "reports/" : "model";
}

// Splits at slashes: "ui/options/X.h" gives "ui", "options", "X.h". An empty path gives an empty
// list.
std::vector<std::string> Components(const std::string &relative)
{
    std::vector<std::string> parts;
    std::stringstream stream(relative);
    for (std::string part; std::getline(stream, part, '/');)
        parts.push_back(part);
    return parts;
}

// A file that can't be opened reads as empty text, so it simply contributes no libraries.
std::string ReadAll(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int LineOf(const std::string &text, size_t offset)
{
    return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
}

// Holds the state of one check. Edges, libraries and problems pile up in the members, so an object
// is meant for a single Run().
class Checker {
public:
    // The first floor in the list is the lowest. A name listed twice keeps its later position.
    Checker(const fs::path &root, const std::vector<std::string> &floors) : m_src(root / "src")
    {
        for (size_t i = 0; i < floors.size(); ++i)
            m_floors[floors[i]] = int(i);
    }

    std::vector<std::string> Run()
    {
        // A missing folder is a problem of its own; otherwise a wrong root would look like sources
        // without a breach.
        if (!fs::is_directory(m_src)) {
            m_problems.push_back(m_src.string() + ": no source folder");
            return m_problems;
        }
        std::vector<std::string> sources;
        std::vector<std::string> cmakeFiles;
        for (const auto &entry : fs::recursive_directory_iterator(m_src)) {
            if (!entry.is_regular_file())
                continue;
            // Forward slashes on each platform, which Components and the lookups in m_files rely
            // on.
            const std::string relative = fs::relative(entry.path(), m_src).generic_string();
            const std::string name = entry.path().filename().string();
            const std::string extension = entry.path().extension().string();
            if (extension == ".h" || extension == ".cpp") {
                // The set must be complete before the first include is checked, because Resolve
                // recognises the program's own headers by it.
                m_files.insert(relative);
                sources.push_back(relative);
            } else if (name == "CMakeLists.txt") {
                cmakeFiles.push_back(relative);
            }
        }
        // Directory order is unspecified. Sorting keeps the messages in a stable order, and with
        // them the include that is remembered for each edge.
        std::sort(sources.begin(), sources.end());
        std::sort(cmakeFiles.begin(), cmakeFiles.end());
        for (const std::string &file : sources)
            CheckIncludes(file);
        // All files are read before links are checked, since a library may link one that is
        // defined in a later file.
        ReadLibraries(cmakeFiles);
        CheckLinks();
        CheckCircles();
        return m_problems;
    }

private:
    // For a file the last component is dropped, for a folder it is kept. The file
    // "ui/rooms/forms/X.h" gives top "ui", part 2 and folder "ui/rooms/forms". A file directly in
    // src/ gets the default place, which has no floor.
    Place PlaceOf(const std::string &relative, bool isFolder = false)
    {
        Place place;
        std::vector<std::string> parts = Components(relative);
        if (!isFolder && !parts.empty())
            parts.pop_back();
        if (parts.empty())
            return place;
        place.Top = parts.front();
        const auto floor = m_floors.find(place.Top);
        place.Floor = floor == m_floors.end() ? -1 : floor->second;
        // Starts after the top folder, which is the floor itself. "forms" at any depth wins: a
        // "reports" above or below it does not lower the part again.
        for (size_t i = 1; i < parts.size(); ++i) {
            if (parts[i] == "forms")
                place.Part = 2;
            else if (parts[i] == "reports" && place.Part < 1)
                place.Part = 1;
        }
        std::string folder;
        for (const std::string &part : parts)
            folder += (folder.empty() ? "" : "/") + part;
        place.Folder = folder;
        return place;
    }

    // The file under src/ that an include names: beside the includer first,
    // then from src/; empty for a system, Qt or generated header.
    std::string Resolve(const std::string &includer, const std::string &name) const
    {
        // Normalising works on the text alone, without the disk: "../options/X.h" included from
        // ui/rooms becomes "ui/options/X.h", the form in which m_files holds it.
        const std::string beside =
            (fs::path(includer).parent_path() / name).lexically_normal().generic_string();
        if (m_files.count(beside))
            return beside;
        const std::string fromRoot = fs::path(name).lexically_normal().generic_string();
        return m_files.count(fromRoot) ? fromRoot : std::string();
    }

    // Tells whether the place has a floor. An unknown top folder is reported only the first time
    // it turns up, not for each include in it; a place without a top folder is passed over
    // silently.
    bool KnownFloor(const Place &place, const std::string &where)
    {
        if (place.Floor >= 0)
            return true;
        if (!place.Top.empty() && m_reportedTops.insert(place.Top).second)
            m_problems.push_back(where + ": the folder src/" + place.Top +
                                 "/ stands on no floor - add it to the floors of docs/architecture.md");
        return false;
    }

    // The rule itself; what is the subject of the message (an include or a
    // link) and its place are the caller's.
    void CheckStep(const Place &from, const Place &to, const std::string &where, const std::string &what)
    {
        if (!KnownFloor(from, where) || !KnownFloor(to, where))
            return;
        // Between floors only the direction counts. Downward steps leave no edge: as upward ones
        // are reported here, the circle search needs only the steps inside a floor.
        if (from.Top != to.Top) {
            if (to.Floor > from.Floor)
                m_problems.push_back(where + ": " + what + " - " + from.Top + " (floor " +
                                     std::to_string(from.Floor + 1) + ") may not reach up to " + to.Top +
                                     " (floor " + std::to_string(to.Floor + 1) + ")");
            return;
        }
        // Applies across the whole floor, not just within one folder: own code in ui/rooms may not
        // include from ui/options/forms either.
        if (to.Part > from.Part) {
            m_problems.push_back(where + ": " + what + " - " + PartName(from.Part) + " code of " + from.Top +
                                 " may not reach up to its " + PartName(to.Part) + " (" + to.Folder + ")");
            // Named already; the circle it makes would name it again.
            return;
        }
        // Steps within a folder are left out, so the graph has no loops from a folder to itself.
        // Only the first place seen is kept as the example shown in a circle's message.
        if (from.Folder != to.Folder) {
            auto &edge = m_edges[from.Folder][to.Folder];
            if (edge.empty())
                edge = where;
        }
    }

    void CheckIncludes(const std::string &file)
    {
        // The backslash before the last quote is needed: a bare quote after the parenthesis would
        // end the raw string there. Only quoted includes match, and the anchor leaves out those
        // behind a line comment.
        static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
        std::ifstream in(m_src / file);
        const Place from = PlaceOf(file);
        int line = 0;
        for (std::string text; std::getline(in, text);) {
            ++line;
            std::smatch match;
            if (!std::regex_search(text, match, include))
                continue;
            const std::string target = Resolve(file, match[1].str());
            // Headers from outside src/ stand on no floor, so there is no step to check.
            if (target.empty())
                continue;
            CheckStep(from, PlaceOf(target), "src/" + file + ":" + std::to_string(line),
                      "includes \"" + match[1].str() + "\"");
        }
    }

    // A linked name as written in the CMake file, with the file and line for the message.
    struct Link {
        std::string Library;
        std::string Where;
    };
    struct Library {
        // Set by the command that defines the target; it stays empty for a target that is only
        // seen linking.
        std::string Folder;
        std::vector<Link> Links;
        // Its links of the window toolkit: Qt Widgets, PrintSupport, Charts.
        std::vector<Link> WindowLinks;
    };

    // The Qt modules of windows: Widgets, the print dialogs
    // (PrintSupport) and Charts, whose chart views are widgets.
    static bool IsWindowModule(const std::string &argument)
    {
        return argument == "Qt6::Widgets" || argument == "Qt6::PrintSupport" || argument == "Qt6::Charts" ||
               argument == "Qt::Widgets" || argument == "Qt::PrintSupport" || argument == "Qt::Charts";
    }

    // The kv_ libraries and programs each folder's CMakeLists.txt defines,
    // and what they link.
    void ReadLibraries(const std::vector<std::string> &cmakeFiles)
    {
        // The argument list ends at the first closing parenthesis and may run over several lines.
        static const std::regex command(R"(\b(kv_library|add_library|add_executable|target_link_libraries)\s*\(([^)]*)\))");
        static const std::regex word(R"([A-Za-z0-9_:.${}/\-"]+)");
        for (const std::string &file : cmakeFiles) {
            // Removing the comments leaves the line breaks in place, so line numbers counted in
            // the stripped text still fit the file.
            std::string text = ReadAll(m_src / file);
            // Comments would hide a closing parenthesis or name libraries.
            text = std::regex_replace(text, std::regex("#[^\n]*"), "");
            const std::string folder = fs::path(file).parent_path().generic_string();
            for (auto it = std::sregex_iterator(text.begin(), text.end(), command); it != std::sregex_iterator();
                 ++it) {
                const std::string name = (*it)[1].str();
                const std::string arguments = (*it)[2].str();
                // Offsets of words are relative to the argument list; adding its start gives the
                // offset in the text that LineOf needs.
                const size_t argumentsAt = size_t(it->position(2));
                std::vector<std::pair<std::string, size_t>> words;
                for (auto w = std::sregex_iterator(arguments.begin(), arguments.end(), word);
                     w != std::sregex_iterator(); ++w)
                    words.emplace_back(w->str(), argumentsAt + size_t(w->position()));
                if (words.empty())
                    continue;
                const std::string target = words.front().first;
                const bool defines = name != "target_link_libraries";
                if (defines)
                    m_libraries[target].Folder = folder;
                // After target_link_libraries all words behind the target are candidates, in
                // kv_library only those after LINK. In kv_library(kv_a A.cpp LINK kv_b
                // Qt6::Widgets) the source is skipped, kv_b becomes a link and Qt6::Widgets a
                // window link. Keywords such as PUBLIC match neither kind and drop out.
                bool linking = name == "target_link_libraries";
                for (size_t i = 1; i < words.size(); ++i) {
                    const std::string &argument = words[i].first;
                    if (name == "kv_library" && argument == "LINK") {
                        linking = true;
                        continue;
                    }
                    if (!linking)
                        continue;
                    const std::string where = "src/" + file + ":" + std::to_string(LineOf(text, words[i].second));
                    if (argument.rfind("kv_", 0) == 0)
                        m_libraries[target].Links.push_back({argument, where});
                    else if (IsWindowModule(argument))
                        m_libraries[target].WindowLinks.push_back({argument, where});
                }
            }
        }
    }

    void CheckLinks()
    {
        // If no floor is called "widgets", the rule about window modules is not applied.
        const auto widgets = m_floors.find("widgets");
        for (const auto &[name, library] : m_libraries) {
            if (library.Folder.empty())
                continue;
            // The place comes from the folder that defines the library, even if the link is
            // written in another folder's CMakeLists.txt.
            const Place from = PlaceOf(library.Folder, true);
            // Below the widgets floor no library links the window toolkit.
            if (widgets != m_floors.end() && from.Floor >= 0 && from.Floor < widgets->second)
                for (const Link &link : library.WindowLinks)
                    m_problems.push_back(link.Where + ": " + name + " links " + link.Library + " - " + from.Top +
                                         " (floor " + std::to_string(from.Floor + 1) +
                                         ") stands below widgets (floor " + std::to_string(widgets->second + 1) +
                                         "): only the widgets floor and those above it link Qt Widgets, "
                                         "PrintSupport or Charts");
            for (const Link &link : library.Links) {
                const auto target = m_libraries.find(link.Library);
                // Libraries made outside src/ (the shared precompiled headers,
                // the test support) are no floor's.
                if (target == m_libraries.end() || target->second.Folder.empty())
                    continue;
                // Shares the include rule, so a link can add an edge too. Includes were checked
                // earlier, so an edge they made keeps its include as the example.
                CheckStep(from, PlaceOf(target->second.Folder, true), link.Where,
                          name + " links " + link.Library);
            }
        }
    }

    // Folders of one floor that reach each other in a circle, each circle
    // once with an include or link for every step.
    void CheckCircles()
    {
        // Tarjan's algorithm for strongly connected components: index is the order of the first
        // visit, low the smallest index found reachable among the folders still on the stack.
        std::map<std::string, int> index, low;
        std::vector<std::string> stack;
        std::set<std::string> onStack;
        int counter = 0;
        std::function<void(const std::string &)> visit = [&](const std::string &folder) {
            index[folder] = low[folder] = counter++;
            stack.push_back(folder);
            onStack.insert(folder);
            // Looking up a folder without steps adds an empty entry to m_edges during the
            // recursion. Insertions into a std::map leave this loop's iterators valid.
            for (const auto &[next, where] : m_edges[folder]) {
                (void)where;
                if (!index.count(next)) {
                    visit(next);
                    low[folder] = std::min(low[folder], low[next]);
                } else if (onStack.count(next)) {
                    // A folder already off the stack belongs to a finished component and must not
                    // lower the value.
                    low[folder] = std::min(low[folder], index[next]);
                }
            }
            // Only the first visited folder of a component has low equal to its index. For a -> b
            // -> a the indexes are 0 and 1, b gets low 0 and returns here, and a then takes both
            // off the stack.
            if (low[folder] != index[folder])
                return;
            std::set<std::string> component;
            std::string member;
            do {
                member = stack.back();
                stack.pop_back();
                onStack.erase(member);
                component.insert(member);
            } while (member != folder);
            // A component of one folder is no circle, as steps within a folder are not recorded.
            if (component.size() > 1)
                ReportCircle(component);
        };
        // The names are copied first because visit() can add entries to m_edges while it runs.
        std::vector<std::string> folders;
        for (const auto &[folder, edges] : m_edges)
            folders.push_back(folder);
        for (const std::string &folder : folders)
            if (!index.count(folder))
                visit(folder);
    }

    // Searches breadth first from the alphabetically first folder and reports one way round for
    // the component, even if it contains several. The members must all reach each other, or no way
    // back would be found.
    void ReportCircle(const std::set<std::string> &component)
    {
        // The shortest way round from the first folder back to it.
        const std::string start = *component.begin();
        std::map<std::string, std::string> cameFrom;
        std::vector<std::string> queue{start};
        std::string last;
        for (size_t i = 0; i < queue.size() && last.empty(); ++i) {
            for (const auto &[next, where] : m_edges[queue[i]]) {
                (void)where;
                if (!component.count(next))
                    continue;
                // Tested before cameFrom is filled, so the start gets no predecessor and the walk
                // back below ends at it. The first return found is the shortest.
                if (next == start) {
                    last = queue[i];
                    break;
                }
                if (!cameFrom.count(next)) {
                    cameFrom[next] = queue[i];
                    queue.push_back(next);
                }
            }
        }
        std::vector<std::string> path{start};
        // Walks back from the last folder, inserting each one right after the start. With a -> b
        // -> c -> a, last is c and the path grows from "a" to "a c" to "a b c" before the start is
        // added again.
        for (std::string at = last; at != start; at = cameFrom[at])
            path.insert(path.begin() + 1, at);
        path.push_back(start);
        std::string text = "folders in a circle:";
        for (size_t i = 0; i + 1 < path.size(); ++i)
            text += " src/" + path[i] + " -> src/" + path[i + 1] + " (" + m_edges[path[i]][path[i + 1]] + ");";
        m_problems.push_back(text);
    }

    fs::path m_src;
    // Floor name to its position, 0 being the lowest.
    std::map<std::string, int> m_floors;
    std::set<std::string> m_files;
    std::set<std::string> m_reportedTops;
    // By target name. An entry can exist before its definition is read, when a link is met first.
    std::map<std::string, Library> m_libraries;
    // Folder to folder within a floor, with the first include or link seen.
    std::map<std::string, std::map<std::string, std::string>> m_edges;
    std::vector<std::string> m_problems;
};

} // namespace

// Reads the first word of each line in the block opened by a floors fence, in file order, which is
// the order from the lowest floor up. A missing document or block gives an empty list, and Check
// then reports the top folders it meets as standing on no floor.
std::vector<std::string> ReadFloors(const fs::path &document)
{
    std::ifstream in(document);
    std::vector<std::string> floors;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(" \t");
        const std::string trimmed = first == std::string::npos ? std::string() : line.substr(first);
        if (!inside) {
            inside = trimmed.rfind("```floors", 0) == 0;
            continue;
        }
        if (trimmed.rfind("```", 0) == 0)
            break;
        // Text after the name is ignored, and a blank line yields no word and adds no floor.
        std::istringstream words(trimmed);
        std::string floor;
        if (words >> floor)
            floors.push_back(floor);
    }
    return floors;
}

// Uses a new Checker for each call, so nothing carries over between calls. An empty result means
// no breach was found.
std::vector<std::string> Check(const fs::path &root, const std::vector<std::string> &floors)
{
    return Checker(root, floors).Run();
}

} // namespace Layering
