#pragma once

// Stand-ins for the shell's and the data layer's global objects; the
// accessors know them by name only.

#include <QMainWindow>
#include <QObject>
#include <QWidget>

class DBConn : public QObject
{
};

class FApplication : public QObject
{
};

class FWindow : public QWidget
{
};

class FMainWindowEx : public QMainWindow
{
    Q_OBJECT
};

// Rows of two lists, for the checked cast.
class BaseRow
{
public:
    virtual ~BaseRow() = default;
};

class PlainRow : public BaseRow
{
};

class CheckRow : public BaseRow
{
};

class Extra
{
public:
    virtual ~Extra() = default;
    int tag = 7;
};

class MixedRow : public CheckRow, public Extra
{
};
