/*
 * Converts text between character sets with iconv, and strips diacritics by table. A
 * StreamConverter is an ostream over a BufConverter: written bytes gather in a small area, and
 * each full area, flush or final get sends them through put, where toPivot decodes them to UTF-32
 * and fromPivot encodes that into out_buff. The IMAP form of UTF-7 is coded by hand on top of
 * UTF-16BE. Incomplete input waits in the buffers between blocks, so the output is whole only
 * after get(true), which settles the leftovers and resets the state for a next text. The one-shot
 * functions wrap a converter that throws and turn its Exception into false.
 */
#include "StreamConverter.h"

#include "Exception.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

namespace vardo::utils {

namespace cp {
const std::string ISO_8859_1 = "iso-8859-1";
const std::string ISO_8859_2 = "iso-8859-2";
const std::string ISO_8859_3 = "iso-8859-3";
const std::string ISO_8859_4 = "iso-8859-4";
const std::string ISO_8859_5 = "iso-8859-5";
const std::string ISO_8859_6 = "iso-8859-6";
const std::string ISO_8859_7 = "iso-8859-7";
const std::string ISO_8859_8 = "iso-8859-8";
const std::string ISO_8859_9 = "iso-8859-9";
const std::string ISO_8859_10 = "iso-8859-10";
const std::string ISO_8859_13 = "iso-8859-13";
const std::string ISO_8859_14 = "iso-8859-14";
const std::string ISO_8859_15 = "iso-8859-15";
const std::string ISO_8859_16 = "iso-8859-16";
// These are references, so both names denote one string. The number is the part number of ISO
// 8859.
const std::string &ISO_LATIN_1 = ISO_8859_1;
const std::string &ISO_LATIN_2 = ISO_8859_2;
const std::string &ISO_LATIN_3 = ISO_8859_3;
const std::string &ISO_LATIN_4 = ISO_8859_4;
const std::string &ISO_LATIN_5 = ISO_8859_5;
const std::string &ISO_LATIN_6 = ISO_8859_6;
const std::string &ISO_LATIN_7 = ISO_8859_7;
const std::string &ISO_LATIN_8 = ISO_8859_8;
const std::string &ISO_LATIN_9 = ISO_8859_9;
const std::string &ISO_LATIN_10 = ISO_8859_10;
const std::string &ISO_LATIN_13 = ISO_8859_13;
const std::string &ISO_LATIN_14 = ISO_8859_14;
const std::string &ISO_LATIN_15 = ISO_8859_15;
const std::string &ISO_LATIN_16 = ISO_8859_16;
const std::string CP_1250 = "cp1250";
const std::string CP_1251 = "cp1251";
const std::string CP_1252 = "cp1252";
const std::string CP_1253 = "cp1253";
const std::string CP_1254 = "cp1254";
const std::string CP_1255 = "cp1255";
const std::string CP_1256 = "cp1256";
const std::string CP_1257 = "cp1257";
const std::string EUC_JP = "euc-jp";
const std::string EUC_CN = "euc-cn";
const std::string EUC_KR = "euc-kr";
const std::string ISO_2022_JP = "iso-2022-jp";
const std::string ISO_2022_CN = "iso-2022-cn";
const std::string ISO_2022_KR = "iso-2022-kr";
const std::string SHIFT_JIS = "shift_jis";
const std::string UTF_7 = "utf-7";
// This name does not go to iconv: open recognises it through isUtf7Imap and gives iconv UTF-16BE
// in its place.
const std::string UTF_7_IMAP = "utf-7-imap";
const std::string &UTF_7_M = UTF_7_IMAP;
const std::string UTF_8 = "utf-8";
const std::string UTF_16 = "utf-16";
const std::string UTF_32 = "utf-32";
const std::string UCS_2 = "ucs-2";
const std::string UCS_2_LE = "ucs-2le";
const std::string UCS_2_BE = "ucs-2be";
const std::string UCS_4 = "ucs-4";
const std::string UCS_4_LE = "ucs-4le";
const std::string UCS_4_BE = "ucs-4be";
// Names with a fixed byte order, so the bytes produced do not depend on the host.
// UNICODE_CURRENT_OS has to match wchar_t, which the static_asserts further down check.
const std::string &UNICODE2 = UCS_2_LE;
const std::string &UNICODE4 = UCS_4_LE;
const std::string &UNICODE_CURRENT_OS = UCS_4_LE;
} // namespace cp

namespace {

// Bytes gathered before a conversion step; a longer write is converted in pieces, so a character
// may be split between two calls of put.
constexpr std::size_t kAreaSize = 1024;
// Output room for one iconv call, on the stack. It limits nothing: on E2BIG the loops empty the
// block and call again.
constexpr std::size_t kBlockSize = 4096;
// What iconv_open returns on failure; cd and cdSource also hold it to mean that there is nothing
// to close.
const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

const char *const kInvalidSequence = "Invalid multibyte sequence is encountered in the input.";
const char *const kMalformedAmp = "The conversion failed - malformed UTF7-IMAP ('&').";
const char *const kOddUnit = "Internal error when converting to UTF-7-IMAP";

// Decoded characters travel as UTF-32 in host order.
const char *pivotName()
{
    // The byte order is spelled out because plain "UTF-32" may add a byte order mark. It must be
    // the host's, since replacements are appended to the pivot, and handed to iconv, as char32_t
    // objects.
    return std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
}

bool sameName(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal takes b to be at least as long as a. The
    // casts are needed since tolower is undefined for negative char values.
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                  return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
              });
}

bool isUtf7Imap(std::string_view name)
{
    return sameName(name, "utf-7-imap") || sameName(name, "utf-7m");
}

// The name without case, dashes and underscores, for recognising families.
std::string family(std::string_view name)
{
    std::string r;
    for (char c : name) {
        // A suffix such as "//TRANSLIT" is not part of the name: "UTF-16LE//TRANSLIT" gives
        // "utf16le".
        if (c == '/')
            break;
        if (c != '-' && c != '_')
            r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return r;
}

bool startsWith(std::string_view s, std::string_view p)
{
    // When s is shorter than p, substr gives just the shorter text and the comparison fails;
    // nothing is read past the end.
    return s.substr(0, p.size()) == p;
}

} // namespace

// ---------------------------------------------------------------------------
// BufConverter

StreamConverter::BufConverter::BufConverter()
    : area(new char[kAreaSize])
{
    setp(area, area + kAreaSize);
}

StreamConverter::BufConverter::~BufConverter()
{
    // Bytes still waiting in the area are not converted here: what was not fetched with get(true)
    // is lost.
    if (cd != kNoConversion)
        iconv_close(cd);
    if (cdSource != kNoConversion)
        iconv_close(cdSource);
    delete[] area;
}

// Opens one descriptor from the source to the pivot and one from the pivot to the target. Call it
// once per object, because cd and cdSource are overwritten without closing what they held.
bool StreamConverter::BufConverter::open(const std::string &from, const std::string &to, bool exc, bool fix)
{
    useExc = exc;
    fixInvString = fix;
    error = false;
    to_utf7_imap = isUtf7Imap(to);
    from_utf7_imap = isUtf7Imap(from);
    // Runs of modified UTF-7 are base64 over UTF-16BE units, so iconv deals with UTF-16BE while
    // decodeUtf7 and encodeUtf7 do the outer layer.
    const std::string target = to_utf7_imap ? std::string("UTF-16BE") : to;
    const std::string source = from_utf7_imap ? std::string("UTF-16BE") : from;

    // sourceUnit is the number of bytes invalidLength skips for an invalid sequence. With a
    // fixed-width source, skipping less than a unit would put all later units out of step. UTF-8
    // has its own rule there.
    const std::string fam = family(source);
    sourceUtf8 = fam == "utf8";
    if (startsWith(fam, "utf16") || startsWith(fam, "ucs2") || fam == "unicodelittle" || fam == "unicodebig")
        sourceUnit = 2;
    else if (startsWith(fam, "utf32") || startsWith(fam, "ucs4") || fam == "wchart")
        sourceUnit = 4;
    else
        sourceUnit = 1;

    cdSource = iconv_open(pivotName(), source.c_str());
    if (cdSource != kNoConversion)
        cd = iconv_open(target.c_str(), pivotName());
    // The target is opened only when the source was, so either descriptor may be the missing one.
    // The one that did open is closed, and both are marked empty so that the destructor does not
    // close it again. With error set, put and put_flush do nothing.
    if (cdSource == kNoConversion || cd == kNoConversion) {
        if (cdSource != kNoConversion)
            iconv_close(cdSource);
        cdSource = kNoConversion;
        cd = kNoConversion;
        error = true;
        return false;
    }
    return true;
}

// Modified base64 has ',' where the usual alphabet has '/'. -1 also covers '-', and it is what
// makes decodeUtf7 end a run.
int StreamConverter::BufConverter::getBase64Index(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == ',')
        return 63;
    return -1;
}

char StreamConverter::BufConverter::getBase64Char(int idx)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+,";
    // The callers mask idx with 0x3F, so the '\0' for an index out of range does not reach the
    // output.
    return idx >= 0 && idx < 64 ? alphabet[idx] : '\0';
}

void StreamConverter::BufConverter::handOver()
{
    const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
    // The area is marked empty before put because put may throw; the same bytes would otherwise be
    // converted again by the next call. put still reads them, as setp moves only the pointers.
    setp(area, area + kAreaSize);
    if (n)
        put(area, n);
}

int StreamConverter::BufConverter::sync()
{
    // A flush converts what it can but does not end the text: do_flush stays false, so an
    // incomplete character keeps waiting.
    handOver();
    return 0;
}

StreamConverter::BufConverter::int_type StreamConverter::BufConverter::overflow(int_type ch)
{
    // This empties the area, so there is room for ch afterwards.
    handOver();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    // not_eof turns an eof argument into another value; returning eof itself would tell the stream
    // that writing failed.
    return traits_type::not_eof(ch);
}

void StreamConverter::BufConverter::dropPending()
{
    // Forgets the input at every stage of decoding. Output already in out_buff and the encoder
    // state utf7enc stay; get resets the latter itself.
    in_buff.clear();
    in_buff_utf7.clear();
    pivot.clear();
    out_units.clear();
    utf7dec = cp_table();
    dashScan = 0;
}

// Invalid input: true when a replacement is to be put in its place; false
// when it is skipped; throws when that is how failures are reported.
bool StreamConverter::BufConverter::onInvalid(const char *message)
{
    // Replacement goes before exceptions: with both options set, nothing is thrown for invalid
    // input. With neither, the input is skipped silently.
    if (fixInvString)
        return true;
    if (useExc) {
        // Emptied before the throw, so that the rest of the failed text does not turn up in the
        // next conversion.
        dropPending();
        throw Exception(message);
    }
    return false;
}

void StreamConverter::BufConverter::put(const char *s, std::size_t size)
{
    if (error)
        return;
    // From here on in_buff holds what cdSource expects: the raw bytes, or the UTF-16BE units
    // decodeUtf7 makes of them. Each stage removes what it used and keeps the rest, so a UTF-8 "é"
    // split as C3 and A9 over two calls is decoded in the second.
    if (from_utf7_imap) {
        in_buff_utf7.append(s, size);
        decodeUtf7();
    } else {
        in_buff.append(s, size);
    }
    toPivot();
    fromPivot();
}

void StreamConverter::BufConverter::pushUnit(uint16 unit)
{
    // High byte first, to agree with the "UTF-16BE" that open chose as the source.
    in_buff += static_cast<char>(unit >> 8);
    in_buff += static_cast<char>(unit & 0xFF);
}

// Modified UTF-7 to UTF-16BE units in in_buff. An '&' opens a run only when
// a '-' follows somewhere in the input, so what comes after an '&' is held
// back until a '-' arrives or the input ends; block boundaries therefore
// never change the result.
void StreamConverter::BufConverter::decodeUtf7()
{
    const std::string &s = in_buff_utf7;
    // i counts the characters settled so far; those from i on stay in in_buff_utf7 for the next
    // call.
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (utf7dec.base64) {
            const int v = getBase64Index(static_cast<char>(c));
            if (v >= 0) {
                // carry collects six bits per character and gives up a unit once it has sixteen.
                // For "&AOk-" the values are 0, 14 and 36: carry becomes 932 with 18 bits, 932 >>
                // 2 is 0xE9 ("é"), and two zero bits are left over.
                utf7dec.carry = (utf7dec.carry << 6) | static_cast<unsigned>(v);
                utf7dec.bit_pos += 6;
                if (utf7dec.bit_pos >= 16) {
                    utf7dec.bit_pos -= 16;
                    const uint16 unit = static_cast<uint16>(utf7dec.carry >> utf7dec.bit_pos);
                    // Drops the bits of the unit just taken, so carry never holds more than 21
                    // bits.
                    utf7dec.carry &= (1u << utf7dec.bit_pos) - 1;
                    // An encoded U+0000 would cut the name in every C-string
                    // interface later on: it counts as invalid.
                    if (unit != 0)
                        pushUnit(unit);
                    else if (onInvalid(kInvalidSequence))
                        pushUnit(0xFFFD);
                }
                ++i;
                continue;
            }
            // The run ends here: at its '-', or malformed at any other
            // character, which is then read as plain text.
            const bool complete = c == '-' && utf7dec.bit_pos < 6;
            // Reset only after complete was worked out from bit_pos. Fewer than six bits left over
            // are padding; six or more mean a character too many, as in "&A-", which counts as
            // invalid.
            utf7dec = cp_table();
            // Any other character is left in place, and the next turn of the loop reads it as
            // plain text.
            if (c == '-')
                ++i;
            if (!complete && onInvalid(kInvalidSequence))
                pushUnit(0xFFFD);
            continue;
        }
        // Outside a run only ASCII is allowed; each byte above it counts as one invalid sequence.
        if (c >= 0x80) {
            if (onInvalid(kInvalidSequence))
                pushUnit(0xFFFD);
            ++i;
            continue;
        }
        if (c != '&') {
            pushUnit(c);
            ++i;
            continue;
        }
        // The character after '&' decides between "&-" and a run, so an '&' at the end of a block
        // has to wait for it.
        if (i + 1 >= s.size() && !do_flush)
            break;
        // "&-" stands for a plain ampersand.
        if (i + 1 < s.size() && s[i + 1] == '-') {
            pushUnit('&');
            i += 2;
            continue;
        }
        // The search starts at i + 2 because s[i + 1] is known not to be '-'. dashScan skips what
        // earlier calls searched, so a long text without '-' that comes in many blocks is not
        // scanned from its start each time.
        const std::size_t dash = i + 1 < s.size() ? s.find('-', std::max(i + 2, dashScan)) : std::string::npos;
        if (dash == std::string::npos && !do_flush) {
            dashScan = s.size();
            break;
        }
        dashScan = 0;
        ++i;
        if (dash != std::string::npos) {
            // The '-' found lies ahead in s and is no base64 character, so the run ends within
            // this call, there at the latest.
            utf7dec.base64 = 1;
            utf7dec.bit_pos = 0;
            utf7dec.carry = 0;
        } else if (onInvalid(kMalformedAmp)) {
            // No '-' will come any more, so the '&' itself is kept as text instead of U+FFFD:
            // "a&b" stays "a&b" when invalid input is repaired.
            pushUnit('&');
        }
    }
    in_buff_utf7.erase(0, i);
    // dashScan is an index into the text just shortened. For "ab&AOk", i stops at 2 and dashScan
    // is 6; after the erase it is 4, the length of "&AOk", where the next block will begin.
    if (dashScan >= i)
        dashScan -= i;
    else
        dashScan = 0;
}

// Length of the invalid sequence at p, so that each becomes one
// replacement. For UTF-8 it is the longest start of a well-formed sequence;
// *wait is set when more input could still complete it.
std::size_t StreamConverter::BufConverter::invalidLength(const char *p, std::size_t n, bool *wait) const
{
    *wait = false;
    if (!sourceUtf8)
        return std::min<std::size_t>(static_cast<std::size_t>(sourceUnit), n);
    // lo and hi bound the second byte only. E0 and F0 need a higher start, or the form would be
    // overlong; ED ends at 9F to keep out surrogates and F4 at 8F to stay within U+10FFFF. Later
    // bytes may be 80 to BF.
    const unsigned char c = static_cast<unsigned char>(p[0]);
    std::size_t need = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        if (c == 0xE0)
            lo = 0xA0;
        else if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;
    } else {
        // This byte cannot begin a well-formed sequence (a continuation byte, C0, C1 or F5 and
        // above), so it is replaced alone.
        return 1;
    }
    for (std::size_t k = 1; k <= need; ++k) {
        if (k >= n) {
            *wait = !do_flush;
            return k;
        }
        // The offending byte is not counted, as it may start a character of its own: for E2 82 41
        // the result is 2, and 41 is then read as "A".
        const unsigned char b = static_cast<unsigned char>(p[k]);
        const unsigned char l = k == 1 ? lo : 0x80;
        const unsigned char h = k == 1 ? hi : 0xBF;
        if (b < l || b > h)
            return k;
    }
    // Well formed and yet refused by iconv: the whole sequence is skipped.
    return need + 1;
}

// Decodes in_buff into pivot.
void StreamConverter::BufConverter::toPivot()
{
    char block[kBlockSize];
    std::size_t off = 0;
    while (off < in_buff.size()) {
        char *inp = in_buff.data() + off;
        std::size_t inleft = in_buff.size() - off;
        char *outp = block;
        std::size_t outleft = sizeof block;
        const std::size_t r = iconv(cdSource, &inp, &inleft, &outp, &outleft);
        // Saved at once, since the append that follows may change errno.
        const int err = errno;
        pivot.append(block, static_cast<std::size_t>(outp - block));
        // iconv reports its progress even when it fails, so decoding goes on from the byte where
        // it stopped.
        off = in_buff.size() - inleft;
        if (r != static_cast<std::size_t>(-1))
            break;
        if (err == E2BIG)
            continue;
        // EINVAL means that the input ends inside a character. That is an error only at the end of
        // the text, where all that is left counts as one invalid sequence.
        if (err == EILSEQ || (err == EINVAL && do_flush)) {
            bool wait = false;
            const std::size_t len = err == EINVAL ? inleft : invalidLength(inp, inleft, &wait);
            // off still points at the start of the sequence, so it stays in in_buff for the next
            // block.
            if (wait)
                break;
            if (onInvalid(kInvalidSequence)) {
                const char32_t rep = U'\uFFFD';
                pivot.append(reinterpret_cast<const char *>(&rep), sizeof rep);
            }
            // len is at least 1 here, which is what makes the loop come to an end.
            off += len;
            continue;
        }
        // An incomplete sequence waits for the next block; any other error
        // leaves the input pending.
        break;
    }
    in_buff.erase(0, off);
    if (do_flush) {
        // Without input, iconv writes out characters a decoder still holds back and returns the
        // descriptor to its initial state, ready for the next text.
        char *outp = block;
        std::size_t outleft = sizeof block;
        iconv(cdSource, nullptr, nullptr, &outp, &outleft);
        pivot.append(block, static_cast<std::size_t>(outp - block));
    }
}

void StreamConverter::BufConverter::emitTarget(const char *data, std::size_t size)
{
    if (!size)
        return;
    if (to_utf7_imap) {
        // The encoder needs whole 16-bit units, so the bytes pass through out_units, where a half
        // unit can wait.
        out_units.append(data, size);
        encodeUtf7();
    } else {
        out_buff.append(data, size);
    }
}

// Puts one replacement character into the target: U+FFFD where the target
// has it, "?" otherwise.
bool StreamConverter::BufConverter::replaceInTarget()
{
    // The order is the preference: for ISO 8859-2 the first attempt fails and "?" is written. When
    // neither converts, nothing is written and the character is simply lost.
    for (const char32_t rep : {U'\uFFFD', U'?'}) {
        char *inp = const_cast<char *>(reinterpret_cast<const char *>(&rep));
        std::size_t inleft = sizeof rep;
        // Ample for one character, together with the escape sequences that stateful sets such as
        // ISO-2022-JP put around it.
        char out[64];
        char *outp = out;
        std::size_t outleft = sizeof out;
        if (iconv(cd, &inp, &inleft, &outp, &outleft) != static_cast<std::size_t>(-1)) {
            emitTarget(out, static_cast<std::size_t>(outp - out));
            return true;
        }
    }
    return false;
}

// Encodes pivot into the target.
void StreamConverter::BufConverter::fromPivot()
{
    char block[kBlockSize];
    std::size_t off = 0;
    while (off + sizeof(char32_t) <= pivot.size()) {
        char *inp = pivot.data() + off;
        std::size_t inleft = pivot.size() - off;
        char *outp = block;
        std::size_t outleft = sizeof block;
        const std::size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
        const int err = errno;
        off = pivot.size() - inleft;
        // Passed on before the error is looked at, so that the text ahead of a bad character
        // precedes its replacement.
        emitTarget(block, static_cast<std::size_t>(outp - block));
        if (r != static_cast<std::size_t>(-1))
            break;
        if (err == E2BIG)
            continue;
        if (err == EILSEQ) {
            // A character the target cannot represent.
            off += sizeof(char32_t);
            if (onInvalid(kInvalidSequence))
                replaceInTarget();
            continue;
        }
        break;
    }
    pivot.erase(0, off);
    if (do_flush) {
        char *outp = block;
        std::size_t outleft = sizeof block;
        // Lets a stateful target write its closing shift sequence, as ISO-2022-JP does to return
        // to ASCII, and resets cd.
        iconv(cd, nullptr, nullptr, &outp, &outleft);
        emitTarget(block, static_cast<std::size_t>(outp - block));
    }
}

void StreamConverter::BufConverter::closeRun()
{
    if (!utf7enc.base64)
        return;
    // The two or four bits left over are filled up with zeros on the right. For "é" the value 9
    // remains in four bits; 9 << 2 is 36, "k", which completes "&AOk-".
    if (utf7enc.bit_pos > 0)
        out_buff += getBase64Char(static_cast<int>((utf7enc.carry << (6 - utf7enc.bit_pos)) & 0x3F));
    out_buff += '-';
    utf7enc = cp_table();
}

// UTF-16BE units in out_units to modified UTF-7 in out_buff.
void StreamConverter::BufConverter::encodeUtf7()
{
    // A lone unit is the costliest case: its 2 bytes become 5 characters, as in "&AOk-", so three
    // times the size is enough.
    out_buff.reserve(out_buff.size() + out_units.size() * 3);
    std::size_t i = 0;
    // An odd last byte stays in out_units until its partner comes.
    for (; i + 1 < out_units.size(); i += 2) {
        const uint16 u = static_cast<uint16>((static_cast<unsigned char>(out_units[i]) << 8)
                                             | static_cast<unsigned char>(out_units[i + 1]));
        if (u >= 0x80) {
            if (!utf7enc.base64) {
                out_buff += '&';
                utf7enc.base64 = 1;
            }
            // At most four bits are left from the unit before, so carry holds 20 at most. 16 bits
            // leave 4, 32 leave 2 and 48 leave none; the run stays open across units, and across
            // calls, to use them.
            utf7enc.carry = (utf7enc.carry << 16) | u;
            utf7enc.bit_pos += 16;
            while (utf7enc.bit_pos >= 6) {
                utf7enc.bit_pos -= 6;
                out_buff += getBase64Char(static_cast<int>((utf7enc.carry >> utf7enc.bit_pos) & 0x3F));
            }
            utf7enc.carry &= (1u << utf7enc.bit_pos) - 1;
        } else if (u == '&') {
            // The run has to be closed before any plain character, or that character would be read
            // as base64. Text such as "éaé" therefore gives two runs, "&AOk-a&AOk-".
            closeRun();
            out_buff += "&-";
        } else {
            closeRun();
            out_buff += static_cast<char>(u);
        }
    }
    out_units.erase(0, i);
}

void StreamConverter::BufConverter::put_flush()
{
    if (error)
        return;
    if (to_utf7_imap) {
        // Half a unit at the end of the text. It is removed before the throw, and dropped silently
        // when exceptions are off.
        if (!out_units.empty()) {
            out_units.clear();
            if (useExc)
                throw Exception(kOddUnit);
        }
        // The last run has no plain character after it to close it.
        closeRun();
    }
}

std::string StreamConverter::BufConverter::get(bool reset)
{
    // Without reset only the output made so far is taken; bytes still in the area are not part of
    // it.
    if (reset) {
        // Has to be set before put, since the stages look at it to decide whether incomplete input
        // waits or counts as invalid.
        do_flush = true;
        try {
            const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
            setp(area, area + kAreaSize);
            // Called even when n is 0, unlike in handOver: earlier blocks may have left incomplete
            // input, and the shift states still have to be written out.
            put(area, n);
            put_flush();
        } catch (...) {
            // Restores the initial state so that the object can be used for another text; a
            // do_flush left true would make the next first block count as the last one.
            dropPending();
            utf7enc = cp_table();
            do_flush = false;
            throw;
        }
        dropPending();
        utf7enc = cp_table();
        do_flush = false;
    }
    std::string r;
    // The swap leaves out_buff empty, so each call returns only output that has not been returned
    // before.
    r.swap(out_buff);
    return r;
}

// ---------------------------------------------------------------------------
// StreamConverter

StreamConverter::StreamConverter(const std::string &from, const std::string &to, bool useexc, bool fixInvString)
    : std::ostream(nullptr)
{
    // The base was built without a buffer, which sets badbit; rdbuf attaches buf and clears it.
    // exceptions must come second, as asking for exceptions while badbit is set throws at once.
    rdbuf(&buf);
    // An ostream catches what its buffer throws and sets badbit. Only with this mask does it
    // rethrow, so that the Exception from onInvalid reaches whoever called write.
    if (useexc)
        exceptions(std::ios::badbit);
    // Without useexc the object is still built, but put then ignores all input.
    if (!buf.open(from, to, useexc, fixInvString) && useexc)
        throw Exception("The conversion from " + from + " to " + to + " is not supported by the implementation.");
}

StreamConverter::~StreamConverter() = default;

std::string StreamConverter::get(bool reset)
{
    return buf.get(reset);
}

bool StreamConverter::isError() const
{
    return buf.isError();
}

// ---------------------------------------------------------------------------
// One-shot functions

bool charsetRecode(const std::string &charsetFrom, const std::string &charsetTo, const std::string &from,
                   std::string &to, bool fixInvString)
{
    return charsetRecode(charsetFrom, charsetTo, from.begin(), from.end(), to, fixInvString);
}

bool charsetRecode(const std::string &charsetFrom, const std::string &charsetTo,
                   std::string::const_iterator start, std::string::const_iterator stop, std::string &to,
                   bool fixInvString)
{
    // Cleared before the input is read, so to must not be the string that the iterators point
    // into.
    to.clear();
    try {
        // With exceptions on, an unsupported set and invalid input both arrive in the catch below.
        // With fixInvString invalid input is replaced and does not fail the call.
        StreamConverter sc(charsetFrom, charsetTo, true, fixInvString);
        if (start != stop)
            sc.write(std::to_address(start), stop - start);
        // The reset is needed: without it the last bytes would still be in the area, missing from
        // the result.
        to = sc.get(true);
        return true;
    } catch (const Exception &) {
        to.clear();
        return false;
    }
}

bool unicodeToCharset(const std::string &charset_to, const std::string &from, std::string &to, bool fixInvString)
{
    // from holds the raw bytes of two-byte little-endian units, not text.
    return charsetRecode(cp::UNICODE2, charset_to, from, to, fixInvString);
}

bool charsetToUnicode(const std::string &charset_from, const std::string &from, std::string &to, bool fixInvString)
{
    // UCS-2 has no surrogate pairs, so a character above U+FFFF counts as one the target cannot
    // represent: replaced with fixInvString, a failure without it.
    return charsetRecode(charset_from, cp::UNICODE2, from, to, fixInvString);
}

bool platformUnicodeToCharset(const std::string &charset_to, const std::string &from, std::string &to,
                              bool fixInvString)
{
    return charsetRecode(cp::UNICODE_CURRENT_OS, charset_to, from, to, fixInvString);
}

bool charsetToPlatformUnicode(const std::string &charset_from, const std::string &from, std::string &to,
                              bool fixInvString)
{
    return charsetRecode(charset_from, cp::UNICODE_CURRENT_OS, from, to, fixInvString);
}

// The wstring functions below copy bytes straight into and out of wchar_t objects, which is right
// only when size and byte order agree with cp::UNICODE_CURRENT_OS.
static_assert(sizeof(wchar_t) == 4, "wide characters are 32-bit Unicode on this platform");
static_assert(std::endian::native == std::endian::little, "cp::UNICODE_CURRENT_OS is little-endian");

bool charsetToUnicode(const std::string &charset, const std::string &from, std::wstring &to, bool fixInvString)
{
    return charsetToUnicode(charset, from.begin(), from.end(), to, fixInvString);
}

bool charsetToUnicode(const std::string &charset, std::string::const_iterator start,
                      std::string::const_iterator stop, std::wstring &to, bool fixInvString)
{
    to.clear();
    to.reserve(static_cast<std::size_t>(stop - start));
    try {
        StreamConverter sc(charset, cp::UNICODE_CURRENT_OS, true, fixInvString);
        if (start != stop)
            sc.write(std::to_address(start), stop - start);
        const std::string bytes = sc.get(true);
        // Four bytes make one wide character: 12 bytes give a length of 3. The bytes are copied
        // because a std::string need not be aligned for wchar_t.
        to.resize(bytes.size() / sizeof(wchar_t));
        std::memcpy(to.data(), bytes.data(), to.size() * sizeof(wchar_t));
        return true;
    } catch (const Exception &) {
        to.clear();
        return false;
    }
}

bool unicodeToCharset(const std::string &charset, const std::wstring &from, std::string &to, bool fixInvString)
{
    return unicodeToCharset(charset, from.begin(), from.end(), to, fixInvString);
}

bool unicodeToCharset(const std::string &charset, std::wstring::const_iterator start,
                      std::wstring::const_iterator stop, std::string &to, bool fixInvString)
{
    to.clear();
    to.reserve(static_cast<std::size_t>(stop - start));
    try {
        StreamConverter sc(cp::UNICODE_CURRENT_OS, charset, true, fixInvString);
        // The wide characters are written as the bytes they occupy, so the length is multiplied by
        // four: 3 characters are 12 bytes.
        if (start != stop)
            sc.write(reinterpret_cast<const char *>(std::to_address(start)),
                     (stop - start) * static_cast<std::streamsize>(sizeof(wchar_t)));
        to = sc.get(true);
        return true;
    } catch (const Exception &) {
        to.clear();
        return false;
    }
}

int charsetRecode(const char *charset_from, const char *charset_to, const char *from, size_t from_size, char *to,
                  size_t *to_size, size_t *bytes_left)
{
    // A single direct pass, without the pivot or the IMAP form of UTF-7. *to_size gives the room
    // in to and comes back as the number of bytes written; no terminator is added. iconv_open
    // takes the target first.
    const iconv_t c = iconv_open(charset_to, charset_from);
    if (c == kNoConversion) {
        *bytes_left = from_size;
        // *to_size keeps its value in this case, and all of the input counts as left.
        return 1;
    }
    // Results: 0 done, 1 conversion not supported, 2 invalid input, 3 output full, 4 input ends
    // inside a character, 5 any other error.
    auto code = [](int err) {
        switch (err) {
        case EILSEQ:
            return 2;
        case E2BIG:
            return 3;
        case EINVAL:
            return 4;
        default:
            return 5;
        }
    };
    char *inp = const_cast<char *>(from);
    std::size_t inleft = from_size;
    char *outp = to;
    std::size_t outleft = *to_size;
    int result = 0;
    // The second call, made only after the first succeeded, writes the closing shift sequence of a
    // stateful target. If there is no room for that, the result is 3 although *bytes_left is 0.
    if (iconv(c, &inp, &inleft, &outp, &outleft) == static_cast<std::size_t>(-1)) {
        result = code(errno);
    } else if (iconv(c, nullptr, nullptr, &outp, &outleft) == static_cast<std::size_t>(-1)) {
        result = code(errno);
    }
    *bytes_left = inleft;
    *to_size = static_cast<std::size_t>(outp - to);
    iconv_close(c);
    return result;
}

// Moves the first character from the front of from into utf8. Continuation bytes before it are
// dropped: 82 C3 A9 78 gives C3 A9 and leaves 78.
bool firstUtf8Char(std::string &from, std::string &utf8)
{
    utf8.clear();
    std::size_t skip = 0;
    while (skip < from.size() && (static_cast<unsigned char>(from[skip]) & 0xC0) == 0x80)
        ++skip;
    from.erase(0, skip);
    if (from.empty())
        return false;
    const unsigned char c = static_cast<unsigned char>(from[0]);
    // The length comes from the first byte alone, the old forms of 5 and 6 bytes included; the
    // bytes after it are not checked. FE and FF give false and stay at the front of from.
    std::size_t len;
    if (c < 0x80)
        len = 1;
    else if ((c & 0xE0) == 0xC0)
        len = 2;
    else if ((c & 0xF0) == 0xE0)
        len = 3;
    else if ((c & 0xF8) == 0xF0)
        len = 4;
    else if ((c & 0xFC) == 0xF8)
        len = 5;
    else if ((c & 0xFE) == 0xFC)
        len = 6;
    else
        return false;
    // A character cut off at the end empties from, so there is nothing to wait for: this is not
    // meant for text arriving in pieces.
    if (from.size() < len) {
        from.clear();
        return false;
    }
    utf8.assign(from, 0, len);
    from.erase(0, len);
    return true;
}

bool haveCharset(const std::string &charset)
{
    // iconv is not asked about this name, since the converter handles that form itself.
    if (isUtf7Imap(charset))
        return true;
    const iconv_t c = iconv_open("utf-8", charset.c_str());
    if (c == kNoConversion)
        return false;
    iconv_close(c);
    return true;
}

bool remapCharset(std::string &newCharset, const std::string &origCharset)
{
    // The replacements are mostly supersets: cp1252 agrees with ISO 8859-1 but for 80 to 9F, where
    // it has printable characters instead of controls.
    static const char *const table[][2] = {
        {"ks_c_5601-1987", "cp949"}, {"iso-8859-1", "cp1252"}, {"ksc5601", "cp949"},
        {"us-ascii", "cp1252"},      {"none", "cp1252"},       {"iso-8859-8-i", "iso-8859-8"},
    };
    for (const auto &row : table) {
        if (sameName(origCharset, row[0])) {
            newCharset = row[1];
            return true;
        }
    }
    // newCharset is set in either case; the result only tells whether the name was in the table.
    newCharset = origCharset;
    return false;
}

} // namespace vardo::utils

// ---------------------------------------------------------------------------
// Diacritics removal

namespace vardo::utils {

namespace {

void appendUtf8(std::string &out, char32_t c)
{
    // The limits are the largest values that fit 7, 11 and 16 bits. U+00E9 takes the second form:
    // 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The first UTF-8 character of `rest`, taken off its front by the rules of
// firstUtf8Char; false when none is left.
bool nextUtf8(std::string_view &rest, std::string_view &ch)
{
    while (!rest.empty() && (static_cast<unsigned char>(rest.front()) & 0xC0) == 0x80)
        rest.remove_prefix(1);
    if (rest.empty())
        return false;
    const unsigned char c = static_cast<unsigned char>(rest.front());
    std::size_t len = c < 0x80 ? 1
                      : (c & 0xE0) == 0xC0 ? 2
                      : (c & 0xF0) == 0xE0 ? 3
                      : (c & 0xF8) == 0xF0 ? 4
                      : (c & 0xFC) == 0xF8 ? 5
                      : (c & 0xFE) == 0xFC ? 6
                                           : 0;
    // An impossible first byte or a cut-off character ends the walk, even if more bytes follow.
    if (len == 0 || rest.size() < len)
        return false;
    // ch is a view into the text behind rest, so that text has to outlive it.
    ch = rest.substr(0, len);
    rest.remove_prefix(len);
    return true;
}

} // namespace

ri_conv::ri_conv()
{
    // Letters without an entry are unknown to removeDiacritics. A base may have two letters, as
    // "AE" and "ss" do, so a result can have more characters than its source.
    static const struct
    {
        char32_t letter;
        const char *base;
    } table[] = {
        // Capitals and small letters of A
        {0x00C0, "A"}, {0x00C1, "A"}, {0x00C2, "A"}, {0x00C3, "A"}, {0x00C4, "A"}, {0x00C5, "A"},
        {0x0100, "A"}, {0x0102, "A"}, {0x0104, "A"},
        {0x00E0, "a"}, {0x00E1, "a"}, {0x00E2, "a"}, {0x00E3, "a"}, {0x00E4, "a"}, {0x00E5, "a"},
        {0x0101, "a"}, {0x0103, "a"}, {0x0105, "a"},
        {0x00C6, "AE"}, {0x00E6, "ae"},
        {0x1E02, "B"}, {0x1E03, "b"},
        {0x00C7, "C"}, {0x0106, "C"}, {0x010A, "C"}, {0x010C, "C"},
        {0x00E7, "c"}, {0x0107, "c"}, {0x010B, "c"}, {0x010D, "c"},
        {0x00D0, "D"}, {0x010E, "D"}, {0x1E0A, "D"},
        {0x00F0, "d"}, {0x010F, "d"}, {0x1E0B, "d"},
        {0x00C8, "E"}, {0x00C9, "E"}, {0x00CA, "E"}, {0x00CB, "E"}, {0x0112, "E"}, {0x0116, "E"},
        {0x0118, "E"}, {0x011A, "E"},
        {0x00E8, "e"}, {0x00E9, "e"}, {0x00EA, "e"}, {0x00EB, "e"}, {0x0113, "e"}, {0x0117, "e"},
        {0x0119, "e"}, {0x011B, "e"},
        {0x1E1E, "F"}, {0x1E1F, "f"},
        {0x011E, "G"}, {0x0120, "G"}, {0x0122, "G"}, {0x01F4, "G"},
        {0x011F, "g"}, {0x0121, "g"}, {0x0123, "g"}, {0x01F5, "g"},
        {0x00CC, "I"}, {0x00CD, "I"}, {0x00CE, "I"}, {0x00CF, "I"}, {0x012A, "I"}, {0x012E, "I"},
        {0x0130, "I"},
        {0x00EC, "i"}, {0x00ED, "i"}, {0x00EE, "i"}, {0x00EF, "i"}, {0x012B, "i"}, {0x012F, "i"},
        {0x0131, "i"},
        {0x0136, "K"}, {0x0137, "k"},
        {0x0139, "L"}, {0x013B, "L"}, {0x013D, "L"}, {0x0141, "L"},
        {0x013A, "l"}, {0x013C, "l"}, {0x013E, "l"}, {0x0142, "l"},
        {0x1E40, "M"}, {0x1E41, "m"},
        {0x00D1, "N"}, {0x0143, "N"}, {0x0145, "N"}, {0x0147, "N"}, {0x014A, "N"},
        {0x00F1, "n"}, {0x0144, "n"}, {0x0146, "n"}, {0x0148, "n"}, {0x014B, "n"},
        {0x00D2, "O"}, {0x00D3, "O"}, {0x00D4, "O"}, {0x00D5, "O"}, {0x00D6, "O"}, {0x00D8, "O"},
        {0x014C, "O"}, {0x0150, "O"},
        {0x00F2, "o"}, {0x00F3, "o"}, {0x00F4, "o"}, {0x00F5, "o"}, {0x00F6, "o"}, {0x00F8, "o"},
        {0x014D, "o"}, {0x0151, "o"},
        {0x0152, "OE"}, {0x0153, "oe"},
        {0x1E56, "P"}, {0x1E57, "p"},
        {0x0154, "R"}, {0x0158, "R"}, {0x0155, "r"}, {0x0159, "r"},
        {0x015A, "S"}, {0x015E, "S"}, {0x0160, "S"}, {0x015B, "s"}, {0x015F, "s"}, {0x0161, "s"},
        {0x00DF, "ss"},
        {0x0162, "T"}, {0x0164, "T"}, {0x0166, "T"}, {0x1E6A, "T"},
        {0x0163, "t"}, {0x0165, "t"}, {0x0167, "t"}, {0x1E6B, "t"},
        {0x00D9, "U"}, {0x00DA, "U"}, {0x00DB, "U"}, {0x00DC, "U"}, {0x016A, "U"}, {0x016E, "U"},
        {0x0170, "U"}, {0x0172, "U"},
        {0x00F9, "u"}, {0x00FA, "u"}, {0x00FB, "u"}, {0x00FC, "u"}, {0x016B, "u"}, {0x016F, "u"},
        {0x0171, "u"}, {0x0173, "u"},
        {0x0174, "W"}, {0x1E80, "W"}, {0x1E82, "W"}, {0x1E84, "W"},
        {0x0175, "w"}, {0x1E81, "w"}, {0x1E83, "w"}, {0x1E85, "w"},
        {0x00DD, "Y"}, {0x0176, "Y"}, {0x0178, "Y"}, {0x1EF2, "Y"},
        {0x00FD, "y"}, {0x00FF, "y"}, {0x0177, "y"}, {0x1EF3, "y"},
        {0x0179, "Z"}, {0x017B, "Z"}, {0x017D, "Z"},
        {0x017A, "z"}, {0x017C, "z"}, {0x017E, "z"},
    };
    for (const auto &row : table) {
        std::string key;
        // The keys are UTF-8 bytes, so a character cut from UTF-8 text can be looked up without
        // decoding it.
        appendUtf8(key, row.letter);
        conv.emplace(std::move(key), row.base);
    }
}

bool removeDiacritics(const std::string &charset, const std::string &from, std::string &to)
{
    return removeDiacritics(charset, from.begin(), from.end(), to);
}

bool removeDiacritics(const std::string &charset, std::string::const_iterator start,
                      std::string::const_iterator stop, std::string &to)
{
    to.clear();
    to.reserve(static_cast<std::size_t>(stop - start));
    std::string utf8;
    try {
        // Invalid input is not repaired here: it fails the call and leaves to empty.
        StreamConverter sc(charset, cp::UTF_8, true, false);
        if (start != stop)
            sc.write(std::to_address(start), stop - start);
        utf8 = sc.get(true);
    } catch (const Exception &) {
        to.clear();
        return false;
    }
    const ri_conv::StringMap &table = ri_conv::Factory::getInstance()->conv;
    // False from here on means only that some character had no entry; to is still filled. "Ž€"
    // gives "Z?" and false.
    bool result = true;
    std::string_view rest(utf8);
    std::string_view ch;
    while (nextUtf8(rest, ch)) {
        if (static_cast<unsigned char>(ch.front()) < 0x80) {
            to += ch;
            continue;
        }
        const auto it = table.find(std::string(ch));
        if (it != table.end()) {
            to += it->second;
        } else {
            to += '?';
            result = false;
        }
    }
    return result;
}

bool removeDiacritics(const std::string &charset, const std::wstring &from, std::wstring &to)
{
    return removeDiacritics(charset, from.begin(), from.end(), to);
}

bool removeDiacritics(const std::string &, std::wstring::const_iterator start, std::wstring::const_iterator stop,
                      std::wstring &to)
{
    // The set name is not needed, because wide characters are Unicode already. The text goes
    // through UTF-8 so that the byte version does the work; to is written only at the end, after
    // the source has been read.
    std::string utf8;
    unicodeToCharset(cp::UTF_8, start, stop, utf8, false);
    std::string reduced;
    const bool result = removeDiacritics(cp::UTF_8, utf8, reduced);
    charsetToUnicode(cp::UTF_8, reduced, to, false);
    return result;
}

bool removeDiacritics(const uint16 *src, char *dstBuf, int dstSize)
{
    // src is UTF-16 ended by a zero unit, and the output is UTF-8. Unlike in the string versions,
    // a character without an entry is kept instead of becoming "?", though the result is false for
    // it as well.
    const ri_conv::StringMap &table = ri_conv::Factory::getInstance()->conv;
    const bool canWrite = dstBuf && dstSize >= 1;
    // One byte is set aside for the terminator: dstSize 4 leaves room for 3. Without a usable
    // buffer the room is 0 and only the result is worked out.
    const std::size_t room = canWrite ? static_cast<std::size_t>(dstSize) - 1 : 0;
    std::size_t written = 0;
    bool full = false;
    // A replacement may be cut letter by letter; a kept character is
    // written whole or not at all. Once something did not fit, nothing more
    // is written.
    auto writeLetters = [&](std::string_view s) {
        for (char c : s) {
            if (full || written >= room) {
                // full is not cleared again, or a short later character could follow a gap. It
                // does not affect the result, so true does not mean that everything fitted.
                full = true;
                return;
            }
            dstBuf[written++] = c;
        }
    };
    auto writeWhole = [&](std::string_view s) {
        // The whole length is tested first, so the output never ends inside a UTF-8 character.
        if (full || written + s.size() > room) {
            full = true;
            return;
        }
        std::memcpy(dstBuf + written, s.data(), s.size());
        written += s.size();
    };

    bool result = true;
    std::string ch;
    for (const uint16 *p = src; p && *p; ++p) {
        char32_t c = *p;
        if (c < 0x80) {
            const char b = static_cast<char>(c);
            writeLetters(std::string_view(&b, 1));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            result = false;
            // p[1] may be read because *p is not the terminator; at worst it is the terminator
            // itself, which is no low surrogate, and a lone half becomes "?".
            if (c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
                // Steps over the low half, which the loop would otherwise take for a lone one.
                ++p;
                ch.clear();
                appendUtf8(ch, c);
                writeWhole(ch);
            } else {
                writeLetters("?");
            }
            continue;
        }
        ch.clear();
        appendUtf8(ch, c);
        const auto it = table.find(ch);
        if (it != table.end()) {
            writeLetters(it->second);
        } else {
            writeWhole(ch);
            result = false;
        }
    }
    // written never exceeds room, so the terminator falls within dstSize.
    if (canWrite)
        dstBuf[written] = '\0';
    return result;
}

} // namespace vardo::utils
