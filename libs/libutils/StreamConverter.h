#pragma once

// Character-set conversion through the platform's iconv, with a coder of its
// own for modified UTF-7, the mailbox-name form of IMAP (RFC 3501, 5.1.3),
// accepted under the names "utf-7m" and "utf-7-imap" in any case.
//
// Every conversion runs through UTF-32: the source is decoded first, then
// encoded into the target. An invalid source sequence, and a character the
// target cannot represent, are handled here rather than by the converter:
// with fixInvString each becomes one replacement character (U+FFFD for
// Unicode targets and modified UTF-7, "?" otherwise) and conversion goes on;
// without it a stream with exceptions throws vardo::utils::Exception, and a
// stream without exceptions skips the offending sequence.
//
// Diacritics removal, built on this layer, is declared at the end.

#include "SingletonFactory.h"
#include "TinyTypes.h"

#include <iconv.h>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>

namespace vardo::utils {

// Character-set names, lower-case as iconv knows them.
namespace cp {
extern const std::string ISO_8859_1, ISO_8859_2, ISO_8859_3, ISO_8859_4, ISO_8859_5, ISO_8859_6,
    ISO_8859_7, ISO_8859_8, ISO_8859_9, ISO_8859_10, ISO_8859_13, ISO_8859_14, ISO_8859_15,
    ISO_8859_16;
extern const std::string &ISO_LATIN_1, &ISO_LATIN_2, &ISO_LATIN_3, &ISO_LATIN_4, &ISO_LATIN_5,
    &ISO_LATIN_6, &ISO_LATIN_7, &ISO_LATIN_8, &ISO_LATIN_9, &ISO_LATIN_10, &ISO_LATIN_13,
    &ISO_LATIN_14, &ISO_LATIN_15, &ISO_LATIN_16;
extern const std::string CP_1250, CP_1251, CP_1252, CP_1253, CP_1254, CP_1255, CP_1256, CP_1257;
extern const std::string EUC_JP, EUC_CN, EUC_KR;
extern const std::string ISO_2022_JP, ISO_2022_CN, ISO_2022_KR;
extern const std::string SHIFT_JIS;
extern const std::string UTF_7, UTF_7_IMAP;
extern const std::string &UTF_7_M;
extern const std::string UTF_8, UTF_16, UTF_32;
extern const std::string UCS_2, UCS_2_LE, UCS_2_BE;
extern const std::string UCS_4, UCS_4_LE, UCS_4_BE;
// 16-bit Unicode in a byte string.
extern const std::string &UNICODE2;
// 32-bit Unicode; the platform's wide characters (little-endian).
extern const std::string &UNICODE4, &UNICODE_CURRENT_OS;
} // namespace cp

// An output stream that converts what is written into it; get() hands out
// the converted bytes. With useexc, an unsupported conversion throws from the
// constructor, and a conversion failure throws out of the write (the stream's
// exceptions are on for bad state). The stream is used by one thread.
class StreamConverter : public std::ostream
{
public:
    StreamConverter(const std::string &from, const std::string &to, bool useexc, bool fixInvString);
    ~StreamConverter() override;

    StreamConverter(const StreamConverter &) = delete;
    StreamConverter &operator=(const StreamConverter &) = delete;

    // The output converted so far; the store is emptied. With reset the
    // converter is drained first: held-back input is converted (an
    // incomplete sequence at the end counts as invalid), closing bytes are
    // written, and the object can take a further text.
    std::string get(bool reset);

    // True when opening the conversion failed.
    bool isError() const;

private:
    class BufConverter : public std::streambuf
    {
    public:
        BufConverter();
        ~BufConverter() override;

        BufConverter(const BufConverter &) = delete;
        BufConverter &operator=(const BufConverter &) = delete;

        // Opens the conversion; false when the platform cannot do it.
        bool open(const std::string &from, const std::string &to, bool useExc, bool fixInvString);
        bool isError() const { return error; }

        // Converts a block; while draining, also what was held back for more input.
        void put(const char *s, std::size_t size);
        // Writes the closing bytes of the target and closes an open run.
        void put_flush();
        std::string get(bool reset);

        static int getBase64Index(char c);
        static char getBase64Char(int idx);

    protected:
        int sync() override;
        int_type overflow(int_type ch) override;

    private:
        // State of a modified UTF-7 coder: inside a run, pending bits.
        struct cp_table
        {
            int base64 = 0;
            int bit_pos = 0;
            unsigned carry = 0;
        };

        void handOver();
        bool onInvalid(const char *message);
        void dropPending();
        void decodeUtf7();
        void pushUnit(uint16 unit);
        void toPivot();
        void fromPivot();
        void emitTarget(const char *data, std::size_t size);
        bool replaceInTarget();
        void encodeUtf7();
        void closeRun();
        std::size_t invalidLength(const char *p, std::size_t n, bool *wait) const;

        char *area = nullptr;
        iconv_t cd = reinterpret_cast<iconv_t>(-1);       // UTF-32 to the target
        iconv_t cdSource = reinterpret_cast<iconv_t>(-1); // the source to UTF-32
        bool useExc = false;
        bool fixInvString = false;
        bool error = false;
        std::string in_buff;      // source bytes for the decoder (UTF-16BE units for modified UTF-7)
        std::string in_buff_utf7; // modified UTF-7 characters not yet decoded
        std::string pivot;        // decoded characters, UTF-32 in host order
        std::string out_units;    // UTF-16BE units bound for the modified UTF-7 encoder
        std::string out_buff;     // converted output not yet collected
        cp_table utf7dec;         // decoder state (modified UTF-7 source)
        cp_table utf7enc;         // encoder state (modified UTF-7 target)
        std::size_t dashScan = 0; // where the search for a run's '-' goes on
        bool to_utf7_imap = false;
        bool from_utf7_imap = false;
        int sourceUnit = 1;       // bytes skipped for an invalid sequence of a fixed-width source
        bool sourceUtf8 = false;
        bool do_flush = false;
    };

    BufConverter buf;
};

// One-shot recoding. True on success; false, with `to` empty, when the
// conversion cannot be opened or the input cannot be converted.
bool charsetRecode(const std::string &charsetFrom, const std::string &charsetTo, const std::string &from,
                   std::string &to, bool fixInvString);
bool charsetRecode(const std::string &charsetFrom, const std::string &charsetTo,
                   std::string::const_iterator start, std::string::const_iterator stop, std::string &to,
                   bool fixInvString);
bool unicodeToCharset(const std::string &charset_to, const std::string &from, std::string &to,
                      bool fixInvString);
bool charsetToUnicode(const std::string &charset_from, const std::string &from, std::string &to,
                      bool fixInvString);
bool platformUnicodeToCharset(const std::string &charset_to, const std::string &from, std::string &to,
                              bool fixInvString);
bool charsetToPlatformUnicode(const std::string &charset_from, const std::string &from, std::string &to,
                              bool fixInvString);

// Wide strings hold the platform's wide characters.
bool charsetToUnicode(const std::string &charset, const std::string &from, std::wstring &to,
                      bool fixInvString);
bool charsetToUnicode(const std::string &charset, std::string::const_iterator start,
                      std::string::const_iterator stop, std::wstring &to, bool fixInvString);
bool unicodeToCharset(const std::string &charset, const std::wstring &from, std::string &to,
                      bool fixInvString);
bool unicodeToCharset(const std::string &charset, std::wstring::const_iterator start,
                      std::wstring::const_iterator stop, std::string &to, bool fixInvString);

// Recodes between caller-owned buffers with the names as iconv knows them.
// 0 success, 1 conversion not available, 2 invalid input sequence, 3 output
// buffer too small, 4 input ends inside a sequence, 5 any other error.
// *to_size is the room of `to` on entry and the bytes written on return;
// *bytes_left the input bytes not converted. The output is not terminated.
int charsetRecode(const char *charset_from, const char *charset_to, const char *from, size_t from_size,
                  char *to, size_t *to_size, size_t *bytes_left);

// Moves the first UTF-8 character of `from` into `utf8`; leading stray
// continuation bytes are dropped first. False when none is left.
bool firstUtf8Char(std::string &from, std::string &utf8);

// Whether `charset` can be converted.
bool haveCharset(const std::string &charset);

// Stores the name to use instead of `origCharset` in `newCharset`; true when
// a replacement applied, otherwise `newCharset` is a copy.
bool remapCharset(std::string &newCharset, const std::string &origCharset);

// Diacritics removal: reduces a text to ASCII. Letters with diacritics that
// the built-in table knows become their base letters; ASCII passes; any
// other character becomes "?" and makes the result false.
bool removeDiacritics(const std::string &charset, const std::string &from, std::string &to);
bool removeDiacritics(const std::string &charset, std::string::const_iterator start,
                      std::string::const_iterator stop, std::string &to);
bool removeDiacritics(const std::string &charset, const std::wstring &from, std::wstring &to);
bool removeDiacritics(const std::string &charset, std::wstring::const_iterator start,
                      std::wstring::const_iterator stop, std::wstring &to);
// The 16-bit form: zero-terminated UTF-16 units into a buffer of dstSize
// bytes (terminator included), always valid UTF-8. A character that is not
// in the table is kept as UTF-8 (a lone surrogate becomes "?") and makes the
// result false; a kept character is written whole or not at all.
bool removeDiacritics(const uint16 *src, char *dstBuf, int dstSize);

// The replacement table of diacritics removal: single characters in UTF-8
// to one or two ASCII letters. One instance per process, built on first use.
struct ri_conv
{
    using StringMap = std::map<std::string, std::string>;
    using Factory = SingletonFactory<ri_conv, DestroyAtExit>;

    StringMap conv;

private:
    friend Factory;
    ri_conv();
};

} // namespace vardo::utils
