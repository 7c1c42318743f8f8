#include "TestMain.h"
namespace tst_chartadmin {
class Stubchartadmin : public QObject
{
    Q_OBJECT
};
VARDO_TEST_MAIN(Stubchartadmin)
} // namespace tst_chartadmin
#include "tst_chartadmin.moc"
