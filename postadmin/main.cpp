// The mail server's administration console.

#include "DBUtil.h"
#include "MailApplication.h"

// The executable stamp by which the launcher finds this program: marker,
// stamp format 1, product 2, version 6.1.0, protocol 22 (37 bytes with the
// NUL). The program never reads it; "used" and the external linkage keep
// it in the file.
extern const char code[];
__attribute__((used)) extern const char code[] = "Vardo Admin Executable<1;2;6.1.0;22>";

int main(int argc, char **argv)
{
    dbInitSSL();
    MailApplication app(argc, argv);
    return app.exec();
}
