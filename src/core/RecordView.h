#pragma once

#include <QByteArray>

class TStream;

// DBItem::LoadFromRecord asks its container for the record's bytes through
// this request: a container that holds its records in one buffer hands the
// stream the record in place instead of copying it, and leaves a shared
// reference to that buffer here, so that a change of the container while the
// item reads detaches the container's buffer and leaves these bytes as they
// were. The request lasts only for the one ReadCurrentItem call.
struct RecordViewRequest {
    const TStream *Stream = nullptr;
    QByteArray Buffer;
};

// The request of the load being asked for its bytes; null otherwise.
extern thread_local RecordViewRequest *CurrentRecordView;
