#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// The frames of the local-socket DDE layer (docs/dde.md). A frame is a
// 4-byte little-endian body length, then the body: one code byte and the
// fields, each a 4-byte little-endian length and its bytes.
namespace DdeWire {

// Transactions, client to server.
enum Transaction : quint8 {
    Connect = 1, // fields: service, topic
    Request = 2, // field: item
    Execute = 3, // field: command bytes
    Poke = 4,    // fields: item, data bytes
};

// Answers, server to client.
enum Answer : quint8 {
    Ack = 0,          // connect accepted, execute or poke processed
    Busy = 1,         // the server cannot take the execute now
    NotProcessed = 2, // execute or poke refused
    Refused = 3,      // connect refused, or a transaction before a connect
    NoData = 4,       // request answered with no data
    Data = 5,         // request answered; field: the data
    Error = 6,        // the frame was malformed or too long; the server closes
};

// The largest body either side takes; a longer frame is refused before it is
// read.
constexpr quint32 MaxBodySize = 8u << 20;

QByteArray Frame(quint8 code, const QList<QByteArray> &fields);

// A body split into its code and fields; none when the fields do not fill the
// body exactly.
struct Body {
    quint8 Code = 0;
    QList<QByteArray> Fields;
};
std::optional<Body> ParseBody(const QByteArray &body);

// Takes one whole frame from the front of the buffer. Returns none while the
// frame is incomplete; sets tooLong (and takes nothing) when its length is 0 or
// above maxBody.
std::optional<QByteArray> TakeFrame(QByteArray &buffer, bool &tooLong, quint32 maxBody = MaxBodySize);

} // namespace DdeWire
