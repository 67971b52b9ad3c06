#pragma once

#include <QString>

#include <initializer_list>

class MyMemoryStream;
class TStream;

// Small readers and writers the room and boundary records share.
qint16 RecordReadShort(TStream &stream);
void RecordReadFloats(TStream &stream, std::initializer_list<float *> targets);
void RecordWriteFloats(MyMemoryStream &stream, std::initializer_list<float> values);
// The fixed-width zero-terminated code page 1250 texts of the oldest records.
QString RecordReadFixedAnsi(TStream &stream, int width);
