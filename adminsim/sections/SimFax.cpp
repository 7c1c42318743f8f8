/*
 * Provides the fax side of the simulated server: devices and modems, ISDN controllers, fax-to-mail
 * settings, the number mappings and the fonts for rendering text. Most of it is sample tables
 * built by small row helpers. The controllers and font faces are server-only tables that reach the
 * console through procedures, which query the engine at each call. The configured font is a
 * separate row, and FAX:FontInfo matches it with the faces by file and style code. The sample
 * pictures of the faces are bitmaps computed while the table is built.
 */
#include "SimFax.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "SimTable.h"
#include "tinydb_defs.h"

#include <QByteArray>

#include <functional>

namespace {

// The ISDN controllers the server reports; only its procedure reads them.
const QString isdnControllersTable = QStringLiteral("FAX:IsdnControllers");

// The number serves both as DefaultNumber and as DefaultID, and both prefixes start out empty.
SimTable::Row device(int type, const char *name, const char *number, const QString &email, const char *headline,
                     int direction)
{
    return {{QStringLiteral("DeviceType"), QString::number(type)},
            {QStringLiteral("Device"), QLatin1StringView(name)},
            {QStringLiteral("DestinationNumberPrefix"), QString()},
            {QStringLiteral("LinePrefix"), QString()},
            {QStringLiteral("DefaultNumber"), QLatin1StringView(number)},
            {QStringLiteral("DefaultEmail"), email},
            {QStringLiteral("DefaultID"), QLatin1StringView(number)},
            {QStringLiteral("DefaultHeadline"), QLatin1StringView(headline)},
            {QStringLiteral("InternationalDirectDialling"), QStringLiteral("00")},
            {QStringLiteral("EnabledDirection"), QString::number(direction)}};
}

// Sample devices that fit the sample server's platform code (131072): one
// ISDN controller and the one analog modem name of that platform.
SimTable devicesTable()
{
    SimTable t;
    t.name = QStringLiteral("FAX:FaxDevices");
    t.columns = {simColumn("DeviceType", TinyDBInt),
                 simColumn("Device", TinyDBString, true),
                 simColumn("DestinationNumberPrefix", TinyDBIdList),
                 simColumn("LinePrefix", TinyDBString),
                 simColumn("DefaultNumber", TinyDBString),
                 simColumn("DefaultEmail", TinyDBString),
                 simColumn("DefaultID", TinyDBString),
                 simColumn("DefaultHeadline", TinyDBString),
                 simColumn("InternationalDirectDialling", TinyDBString),
                 simColumn("EnabledDirection", TinyDBInt)};
    const QString domain = SimSamplePopulation::primaryDomain();
    // The modem's device name has to agree with the row in modemsTable(), since the name is what
    // the two tables have in common.
    t.sampleRows = {device(1, "1", "+15550100", QStringLiteral("fax@") + domain, "%f: %s", 3),
                    device(2, "/dev/tty.modem", "+15550101", QStringLiteral("postmaster@") + domain,
                           "%s (page %p) %t %Y/%M/%D", 2)};
    return t;
}

SimTable modemsTable()
{
    SimTable t;
    t.name = QStringLiteral("FAX:FaxModems");
    // Device alone is the key, so a modem has one row of settings.
    t.columns = {simColumn("Device", TinyDBString, true), simColumn("Class2Bor", TinyDBInt),
                 simColumn("Dial", TinyDBInt), simColumn("UserInit", TinyDBString),
                 simColumn("AutoRestart", TinyDBInt)};
    t.sampleRows = {{{QStringLiteral("Device"), QStringLiteral("/dev/tty.modem")},
                     {QStringLiteral("Class2Bor"), QStringLiteral("0")},
                     {QStringLiteral("Dial"), QStringLiteral("1")},
                     {QStringLiteral("UserInit"), QStringLiteral("ATX3")},
                     {QStringLiteral("AutoRestart"), QStringLiteral("1")}}};
    return t;
}

SimTable isdnControllers()
{
    SimTable t;
    t.name = isdnControllersTable;
    t.serverOnly = true;
    // No column is a key here: the two sample controllers share a name and differ in DeviceNumber.
    t.columns = {simColumn("DeviceName", TinyDBString), simColumn("DeviceNumber", TinyDBInt)};
    t.sampleRows = {{{QStringLiteral("DeviceName"), QStringLiteral("ISDN controller")},
                     {QStringLiteral("DeviceNumber"), QStringLiteral("1")}},
                    {{QStringLiteral("DeviceName"), QStringLiteral("ISDN controller")},
                     {QStringLiteral("DeviceNumber"), QStringLiteral("2")}}};
    return t;
}

SimProcedure getIsdnDevices(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("FAX:GetIsdnDevices");
    p.checkArguments = SimProcedure::noArguments;
    // The table's result is passed on as it is, so the columns declared in isdnControllers() are
    // also the layout of this answer.
    p.run = [&engine](const SimSession &, const QStringList &) { return engine.rows(isdnControllersTable); };
    return p;
}

// Resetting a modem opens no device here: the call is logged and answered.
SimProcedure resetModem(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("FAX:ResetModem");
    p.writes = true;
    p.quotedArguments = true;
    p.checkArguments = [](const QStringList &args) { return args.size() == 1; };
    p.run = [&engine](const SimSession &, const QStringList &args) {
        // The device name is checked for presence but neither compared with the modem table nor
        // logged; any single argument is answered with 1.
        engine.log(QStringLiteral("FAX:ResetModem: device reset requested"));
        (void)args;
        return SimResult::number(QStringLiteral("result"), 1);
    };
    return p;
}

// ---- Fax to e-mail, mappings and the fax font ----

// The faces the server offers for rendering text as faxes; only its font
// procedures read them.
const QString fontFacesTable = QStringLiteral("FAX:FontFaces");

SimTable generalTable()
{
    return simSingleRow(
        QStringLiteral("FAX:General"),
        {simColumn("Subject", TinyDBString), simColumn("Body", TinyDBString), simColumn("FromAddress", TinyDBString),
         simColumn("UseNumbers", TinyDBString), simColumn("QueueRetryInterval", TinyDBInt),
         simColumn("QueueBounceTimeout", TinyDBInt)},
        {{QStringLiteral("Subject"), QStringLiteral("Fax from %f (%p pages)")},
         {QStringLiteral("Body"), QStringLiteral("A fax from %n arrived on %D.%M.%Y at %t.\nPages: %p, resolution %r")},
         {QStringLiteral("FromAddress"), QStringLiteral("fax@") + SimSamplePopulation::primaryDomain()},
         {QStringLiteral("UseNumbers"), QString()},
         {QStringLiteral("QueueRetryInterval"), QStringLiteral("600")},
         {QStringLiteral("QueueBounceTimeout"), QStringLiteral("172800")}});
}

// Takes the domain of the first sample user with exactly this name. An unknown name falls back to
// the primary domain, so the mapping rows get a complete address either way.
QString faxUserAddress(const char *name)
{
    for (const SimSamplePopulation::User &u : SimSamplePopulation::users()) {
        if (u.name == QLatin1StringView(name))
            return u.name + QLatin1Char('@') + u.domain;
    }
    return QLatin1StringView(name) + QLatin1Char('@') + SimSamplePopulation::primaryDomain();
}

SimTable faxUsersTable()
{
    SimTable t;
    t.name = QStringLiteral("FAX:FaxUsers");
    // Built apart from the column list because it needs a default value, which the other columns
    // here do not set.
    SimColumnDef defFromAddr = simColumn("DefFromAddr", TinyDBInt);
    defFromAddr.defaultValue = QStringLiteral("0");
    t.columns = {simColumn("EmailAddress", TinyDBString, true), simColumn("FaxNumber", TinyDBString, true),
                 simColumn("FaxId", TinyDBString), simColumn("HeadLine", TinyDBString), defFromAddr};
    // The fax number doubles as the FaxId, as it does for the devices.
    const auto mapping = [](const QString &address, const char *number, const char *headline) {
        return SimTable::Row{{QStringLiteral("EmailAddress"), address},
                             {QStringLiteral("FaxNumber"), QLatin1StringView(number)},
                             {QStringLiteral("FaxId"), QLatin1StringView(number)},
                             {QStringLiteral("HeadLine"), QLatin1StringView(headline)},
                             {QStringLiteral("DefFromAddr"), QStringLiteral("0")}};
    };
    // Address and number form the key together, so john can have two rows with different numbers.
    t.sampleRows = {mapping(faxUserAddress("ann"), "+15550111", "%f: %s"),
                    mapping(faxUserAddress("john"), "+15550112", "%f: %s %D.%M.%Y-%t %p"),
                    mapping(faxUserAddress("john"), "+15550113", "%s (page %p) %t %Y/%M/%D")};
    return t;
}

// A 24-bit BMP of `width` x `height` pixels, its colours from `pixel`
// (0xRRGGBB at x, y from the top), as the hexadecimal text of the bytes.
QString faxSampleBmp(int width, int height, const std::function<quint32(int, int)> &pixel)
{
    // BMP rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes and takes 16;
    // the 96 pixels used below need 288 and get no padding.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const quint32 imageBytes = quint32(rowBytes * height);
    QByteArray out;
    // Appends the lowest byte first, as BMP wants: 54 in four bytes becomes 36 00 00 00 in
    // hexadecimal.
    const auto le = [&out](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(char((value >> (8 * i)) & 0xff));
    };
    out.append("BM");
    // Size of the whole file: 14 bytes of file header, 40 of info header and the pixels. For 96 x
    // 24 that is 54 + 6912 = 6966.
    le(14 + 40 + imageBytes, 4);
    le(0, 4);
    // Offset of the pixels from the start of the file. They follow the two headers directly, as
    // 24-bit images need no palette.
    le(14 + 40, 4);
    // The info header starts here with its own size. The order and widths of the fields that
    // follow are fixed by the format.
    le(40, 4);
    le(quint32(width), 4);
    // A positive height declares the rows as stored from the bottom up, which the loop below has
    // to honour.
    le(quint32(height), 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(imageBytes, 4);
    // Horizontal and vertical resolution in pixels per metre; 2835 is about 72 dots per inch.
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    for (int y = height - 1; y >= 0; --y) { // bottom row first
        for (int x = 0; x < width; ++x) {
            const quint32 c = pixel(x, y);
            // Pixels are stored as blue, green, red, so 0x3f7fd0 is written as d0 7f 3f.
            out.append(char(c & 0xff)).append(char((c >> 8) & 0xff)).append(char((c >> 16) & 0xff));
        }
        out.append(QByteArray(rowBytes - width * 3, '\0'));
    }
    // Binary columns take their sample values as hexadecimal text, like the logo in
    // SimDomains.cpp.
    return QString::fromLatin1(out.toHex());
}

SimTable faxFontFaces()
{
    SimTable t;
    t.name = fontFacesTable;
    t.serverOnly = true;
    // fontInfo() reads these columns by position, so reordering them means changing the indexes
    // there as well.
    t.columns = {simColumn("File", TinyDBString),     simColumn("Name", TinyDBString),
                 simColumn("Sizes", TinyDBString),    simColumn("FaceName", TinyDBString),
                 simColumn("Face", TinyDBInt),        simColumn("BMP", TinyDBBinary)};
    // The style code has to fit the file: fontInfo() finds a face only if both match the
    // configured font. The size list is the same for each face.
    const auto face = [](const char *file, const char *name, const char *style, int code, const QString &bmp) {
        return SimTable::Row{{QStringLiteral("File"), QLatin1StringView(file)},
                             {QStringLiteral("Name"), QLatin1StringView(name)},
                             {QStringLiteral("Sizes"), QStringLiteral("8,10,12,14")},
                             {QStringLiteral("FaceName"), QLatin1StringView(style)},
                             {QStringLiteral("Face"), QString::number(code)},
                             {QStringLiteral("BMP"), bmp}};
    };
    constexpr int w = 96;
    constexpr int h = 24;
    // Plain, striped, chequered and slanted patterns make the samples easy to tell apart. With x /
    // 8 the bold one changes colour every 8 pixels, giving 12 stripes across 96.
    t.sampleRows = {
        face("sans.fnt", "Sans", "Regular", 0, faxSampleBmp(w, h, [](int, int) { return 0x3f7fd0u; })),
        face("sans-bold.fnt", "Sans", "Bold", 1,
             faxSampleBmp(w, h, [](int x, int) { return (x / 8) % 2 ? 0x143d78u : 0x3f7fd0u; })),
        face("serif.fnt", "Serif", "Regular", 0, faxSampleBmp(w, h, [](int, int) { return 0x2ea03au; })),
        face("mono.fnt", "Mono", "Regular", 0,
             faxSampleBmp(w, h, [](int x, int y) { return ((x / 6) + (y / 6)) % 2 ? 0x454b55u : 0xd4d8deu; })),
        face("mono-italic.fnt", "Mono", "Italic", 2,
             faxSampleBmp(w, h, [](int x, int y) { return ((x + y) / 6) % 2 ? 0xe09a1cu : 0xffffffu; }))};
    return t;
}

// FAX:FontList(): every face the server offers.
SimProcedure fontList(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("FAX:FontList");
    p.checkArguments = SimProcedure::noArguments;
    p.run = [&engine](const SimSession &, const QStringList &) { return engine.rows(fontFacesTable); };
    return p;
}

// FAX:FontInfo(): the configured font ("FAX:Font") described for display:
// its family, size, style and sample; no row when no face matches.
SimProcedure fontInfo(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("FAX:FontInfo");
    p.checkArguments = SimProcedure::noArguments;
    p.run = [&engine](const SimSession &, const QStringList &) {
        // The columns are set before anything is looked up, so an answer without rows still has
        // its layout.
        SimResult r;
        r.columns = {{QStringLiteral("Name"), TinyDBString, 0},
                     {QStringLiteral("Sizes"), TinyDBString, 0},
                     {QStringLiteral("FaceName"), TinyDBString, 0},
                     {QStringLiteral("BMP"), TinyDBBinary, 0}};
        const SimResult font = engine.rows(QStringLiteral("FAX:Font"));
        if (font.rows.isEmpty())
            return r;
        const QVariantList &configured = font.rows.first();
        const QString file = configured.value(0).toString();
        // The size is reported as configured; it is not checked against the sizes the face offers.
        const QString size = configured.value(1).toString();
        // The configured style is a text column while the face's code is a number, so both are
        // compared as text and stray blanks are cut off first.
        const QString code = configured.value(2).toString().trimmed();
        const SimResult faces = engine.rows(fontFacesTable);
        for (const QVariantList &f : faces.rows) {
            // The sample setting "sans.fnt", "10", "0" meets the first face and answers Sans, 10,
            // Regular. With code "1" nothing would match, as the bold face has a file of its own.
            if (f.value(0).toString() == file && f.value(4).toString() == code) {
                r.rows = {{f.value(1).toString(), size, f.value(3).toString(), f.value(5).toByteArray()}};
                break;
            }
        }
        return r;
    };
    return p;
}

} // namespace

// The font row set here names a file and style code from faxFontFaces(); if either side changes
// alone, FAX:FontInfo answers no row.
void installFax(SimEngine &engine)
{
    engine.declareTable(simSingleRow(QStringLiteral("ProgramOptions"), {simColumn("Authorization", TinyDBInt)},
                                     {{QStringLiteral("Authorization"), QStringLiteral("2")}}));
    engine.declareTable(devicesTable());
    engine.declareTable(modemsTable());
    engine.declareTable(isdnControllers());
    engine.addProcedure(getIsdnDevices(engine));
    engine.addProcedure(resetModem(engine));

    engine.declareTable(generalTable());
    engine.declareTable(faxUsersTable());
    engine.declareTable(simSingleRow(QStringLiteral("FAX:Font"),
                                     {simColumn("File", TinyDBString), simColumn("Size", TinyDBString),
                                      simColumn("Face", TinyDBString)},
                                     {{QStringLiteral("File"), QStringLiteral("sans.fnt")},
                                      {QStringLiteral("Size"), QStringLiteral("10")},
                                      {QStringLiteral("Face"), QStringLiteral("0")}}));
    engine.declareTable(faxFontFaces());
    engine.addProcedure(fontList(engine));
    engine.addProcedure(fontInfo(engine));
}
