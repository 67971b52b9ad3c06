#pragma once

#include "GPSPos.h"
#include "ProgramOptions.h"
#include "platform/Xml.h"

#include <QList>
#include <QString>
#include <QStringList>

class MyMemoryStream;
class TDataModuleForm;
class TProgramOptions;
class TPrintfStringStream;
class TStream;

// A report title the user gave, remembered per report kind (Type) and
// identifier within the kind (ID).
struct TTitleData {
    TTitleData() = default;
    TTitleData(qint16 type, qint32 id, const QString &text) : Type(type), ID(id), Text(text) {}

    qint16 Type = 0;
    qint32 ID = 0;
    QString Text;

    void Assign(const TTitleData &other) { *this = other; }
    // Type, ID and Text in the stream form of the project data.
    void Load(MyMemoryStream &stream);
    void Save(MyMemoryStream &stream) const;
    // Adds a "Title" element with the children Type, ID and Text.
    void WriteXML(XmlNode parent) const;
    // Reads a "Title" element; a missing child leaves its field.
    void ReadXML(const XmlNode &element);
    // True when the text differed (exact comparison).
    bool SetText(const QString &text);

    friend bool operator==(const TTitleData &, const TTitleData &) = default;
};

// The administrative data of a project: construction site, client, planner,
// date and remark, as free lines and as detailed address fields, the
// building's years, the site's position and the remembered report titles.
// Stored as the item of type 0 of the project container.
class TProjektData {
public:
    // Bits of Flags.
    enum : qint32 {
        CustomerDetailed = 1,
        PlanerDetailed = 2,
        BuildingDetailed = 4,
        PrintComment = 8,
    };
    // The stream version written, and the oldest one read.
    static constexpr qint16 StreamVersion = 13;
    static constexpr qint16 OldestStreamVersion = 10;

    TProjektData() = default;

    void Clear() { *this = TProjektData(); }
    // The planner block and the date of a new project.
    void SetPlannerFromOptions(const TProgramOptions &options);

    // Reads item type 0 of the container; 1 when read, when there is no such
    // item and when it is empty; 0 after the message of an unsupported
    // version. The title entries are emptied first; other fields that the
    // stored version lacks keep their values.
    int LoadFromProject(TDataModuleForm &container);
    // Writes the item inside a change session (ended when endSession is
    // set); nothing when the container has no such item. Returns 1.
    int SaveToProject(TDataModuleForm &container, bool endSession) const;
    // Writes the item into the change session that is open; nothing when
    // the container has no such item.
    void WriteToProject(TDataModuleForm &container) const;
    // The item's bytes: the version, then the body.
    void WriteStream(MyMemoryStream &stream) const;
    // Reads the bytes of an item; false, after the version message, for an
    // unsupported version.
    bool ReadStream(MyMemoryStream &stream);

    // Adds the element "ProjektData" to the parent.
    void WriteXML(XmlNode parent) const;
    // Reads a "ProjektData" element.
    void ReadXML(const XmlNode &element);

    // Reads the head of a Saldrin project file and saves the data into the
    // project (none for null).
    void ImportSaldrin(TStream &stream, qint16 kind, TDataModuleForm *project);

    // The printed lines of block 0 (construction site), 1 (client), 2
    // (planner) or 3 (remark).
    void GetReportLines(QStringList &list, int block) const;
    QStringList ReportLines(int block) const;
    // The project block of a report head: the string-table entries (1280 to
    // 1285) with their lines, in writing order.
    QList<TResourceLine> ReportHeaderLines() const;
    // The same block as plain text lines: the label, ':', a tab and the line.
    QStringList ReportHeaderText() const;
    // Appends the project block of a report head.
    void WriteReportHeader(TPrintfStringStream &stream) const;

    // Whether the free descriptions are in use: any of them holds text, or
    // the program options always show them.
    bool HasSimpleTexts(const TProgramOptions *program) const;
    TGPSPos &GetGPSPos() { return GPSPos; }
    const TGPSPos &GetGPSPos() const { return GPSPos; }
    // The search text for the site's position.
    QString GeocodingAddress() const;
    QString ConstructionStreetText() const;
    QString PlannerStreetText() const;
    // The text with ConstructionCity and ConstructionCityPart appended.
    QString AppendCityText(const QString &text) const;

    // The remembered title of a report, or the default.
    QString TitleText(qint16 type, qint32 id, const QString &defaultText) const;
    // Remembers a title; a change is saved at once into the project (none
    // for null), in the session that is open or in one of its own, which is
    // closed again.
    void SetTitleText(qint16 type, qint32 id, const QString &text, TDataModuleForm *project);
    const QList<TTitleData> &Titles() const { return m_titles; }

    QStringList Building;
    QStringList Customer;
    QStringList Planer;
    QStringList Comment;
    QString Date;
    qint32 Flags = 0;
    QString OrderName;
    QString OrderZipCode;
    QString OrderCity;
    QString OrderAddress;
    QString OrderEmail;
    QString ConstructionName;
    QString ConstructionZipCode;
    QString ConstructionCity;
    QString ConstructionCityPart;
    QString ConstructionStreet;
    // The street type as the text of the entry chosen.
    QString ConstructionStreetType;
    QString ConstructionHousNr;
    QString ConstructionBuilding;
    QString ConstructionStairCase;
    QString ConstructionFloor;
    QString ConstructionDoor;
    QString ConstructionLotNr;
    TGPSPos GPSPos;
    QString AuditorName;
    QString AuditorZipCode;
    QString AuditorCity;
    QString AuditorAddress;
    QString AuditorRegNr;
    QString AuditorEmail;
    QString AuditorStreet;
    // Index into the street-type list IDS_VATISTREETTYPES+; -1 for none.
    qint16 AuditorStreetType = -1;
    QString AuditorHousNr;
    QString AuditorBuilding;
    QString AuditorStairCase;
    QString AuditorFloor;
    QString AuditorDoor;
    QString AuditorPhone;
    QString YearOfBuilding;
    QString YearOfModernization;

    // The chunks of a record of the current version that this version does
    // not read, each as stored: written back before the end tag, so that a
    // save loses nothing of a newer program's data.
    QByteArray KeptChunks;

    friend bool operator==(const TProjektData &, const TProjektData &) = default;

private:
    void ReadChunks(MyMemoryStream &stream);
    QList<TTitleData> m_titles;
};

// The street-type list: the texts of IDS_VATISTREETTYPES+0, +1, ... up to the
// first empty one.
QStringList StreetTypeTexts();

// Installs the writer of a new project's data item into the item
// containers: the user's planner data from the program options.
void InstallProjektDataWriter();
