#include "TestMain.h"
class TestMainWindow : public QObject { Q_OBJECT };
VARDO_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
