#pragma once

#include <functional>

class QPainter;
class QRect;
class Room;
class TBPage;
class TClipboardStream;
class TPrintfStringStream;

// The room's hourly cooling-load chart for its clipboard copy and its
// printouts. The room dialog draws it; the application installs these at
// start-up. Without them the copy and the printouts leave the chart out.
struct RoomCoolingChartServices {
    // Into a painter's rectangle (printer, preview).
    std::function<void(const Room &room, QPainter &painter, const QRect &rect)> Draw;
    // Into a report page's rectangle as a bitmap (PDF).
    std::function<void(const Room &room, TBPage &page, const QRect &rect)> DrawOnPage;
    // As the RTF picture "RoomDiagram".
    std::function<void(const Room &room, TPrintfStringStream &stream)> WriteRTF;
    // As a bitmap and a drawing into a clipboard stream.
    std::function<void(const Room &room, TClipboardStream &clip)> Copy;
};
RoomCoolingChartServices &RoomCoolingChartHooks();
