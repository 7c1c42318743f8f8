#pragma once

#include "DBConn.h"
#include "TFWndInfo.h"

#include <QColor>
#include <QImage>
#include <QString>

class DBRow;
class DBTable;
class DBTransTab;
class QMenu;
class QTimer;

// The information page: one rich-text page about the connected server,
// built from the server table "Info" as a three-column table of fixed width,
// with a progress text while the data are on their way. A product page
// derives from it and fills in the hooks.
class FWndInfo : public TFWndInfo
{
    Q_OBJECT

public:
    struct COLORS
    {
        QColor text;
        QColor link;
    };

    static constexpr int progressDelay = 250;
    static constexpr int tableWidth = 520;
    static constexpr int plainWidth = 549;
    static constexpr int plainHeight = 379;

    explicit FWndInfo(QWidget *parent = nullptr, const char *name = "WndInfo");
    ~FWndInfo() override;

    // The view protocol.
    void loadData(bool clearQueue) override;
    bool toForm() override;
    void dataLoaded() override;
    void dataError(const QString &text) override;
    bool showWidgetBottom() const override { return false; }
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}

    // Hooks of a product page.
    virtual void download() = 0;
    virtual void browse(const QString &url);
    virtual void showDialogs();
    virtual void setBackground(QImage *&image, QColor &color);
    virtual void setColors(COLORS &colors, bool onImage);
    virtual int htmlTableFirstColumnWidth(int limit) const;
    virtual bool isNewVersionAvailable() const;
    virtual int extraLines() const;
    virtual QString getExtra() const;
    virtual void checkContents();
    virtual void printContents();
    virtual QString getBegin(bool onImage) const;
    virtual QString getEnd() const;
    virtual QString getBottom() const;
    virtual int infoLines() const;
    virtual QString getInfo() const;
    virtual QString getInfoProduct() const;
    virtual QString getInfoCopyright() const;
    virtual QString getInfoHomepage() const;
    virtual QString getInfoOS() const;

    // The whole page: begin, info, extra, bottom, end.
    QString getPage(bool onImage) const;

    // Fragments. Server values must be escaped before they go in (see the
    // getInfo* builders); colours are six lower-case hex digits without "#".
    static QString getColor(const QColor &color);
    QString emptyRows(int n) const;
    QString emptySpace(int n, const QString &html) const;
    QString colorRow(const QString &name, const QString &value, const QColor &color, bool bold) const;
    QString row(const QString &name, const QString &value) const;
    QString boldRow(const QString &name, const QString &value) const;
    QString alinkBegin(const QString &link) const;
    QString alinkEnd() const;
    QString alink(const QString &text, const QString &link) const;
    QString rowLink(const QString &name, const QString &text, const QString &link) const;
    QString nameText(const QString &html) const;
    QString nameLink(const QString &text, const QString &link) const;

    void setProgress(DBConn::StateEnum state);
    void init();
    bool testRights();
    void resizeHtml(int width, int height);
    bool saveHtml(const QString &path, const QString &html) const;
    bool loadHtml(const QString &path, QString &html) const;

    DBTransTab *transTab() const { return m_transTab; }
    DBTable *tabInfo() const { return m_tabInfo; }
    DBRow *rowInfo() const { return m_rowInfo; }
    bool newVersionAvailable() const { return m_newVersionAvailable; }
    const QImage *image() const { return m_image; }
    QColor bgColor() const { return m_bgColor; }
    const COLORS &colors() const { return m_image ? m_colorsImage : m_colorsPlain; }
    QTimer *progressTimer() const { return m_timer; }
    // The popup built last (for the "Edit" menu and the browser), or null.
    QMenu *lastPopup() const { return m_popup; }

    // Whether showDialogs() is still to run in this program run; tests
    // reset it.
    static bool dialogsPending();
    static void resetDialogsPending();

public slots:
    void slotLink(const QString &link) override;
    virtual void slotDownload();
    void slotConnectionStateChanged(DBConn::StateEnum state);
    void slotDownloading();
    void slotCreatePopup(QMenu *&menu);

signals:
    void signalInfoLoaded();

protected:
    // A text of the "Info" row, escaped for the page.
    QString infoValue(const char *column) const;

    DBTransTab *m_transTab = nullptr;
    DBTable *m_tabInfo = nullptr;
    DBRow *m_rowInfo = nullptr;
    bool m_newVersionAvailable = false;
    QImage *m_image = nullptr;
    QColor m_bgColor;
    QTimer *m_timer = nullptr;
    COLORS m_colorsImage;
    COLORS m_colorsPlain;

private:
    void showPage(const QString &page);

    QMenu *m_popup = nullptr;
};
