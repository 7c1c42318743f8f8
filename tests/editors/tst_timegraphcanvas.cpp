#include "TestMain.h"
namespace tst_timegraphcanvas {
class Stubtimegraphcanvas : public QObject
{
    Q_OBJECT
};
VARDO_TEST_MAIN(Stubtimegraphcanvas)
} // namespace tst_timegraphcanvas
#include "tst_timegraphcanvas.moc"
