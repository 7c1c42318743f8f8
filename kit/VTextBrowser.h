#pragma once

#include <QHash>
#include <QTextBrowser>
#include <QVariant>

class QMenu;

// A read-only rich-text browser over its own registry of named sources
// (texts and images such as "info" or "imgBack"): documents and the images
// they refer to come from the registry only, never from files or the
// network; an unknown name gives nothing. Links are reported through
// anchorClicked() and never followed by the browser itself.
//
// With "enableMenuAndSelection" off (the default) only links react to the
// mouse: no selection, no double-click, and the context menu is whatever a
// receiver of signalCreatePopup() supplies (the browser runs it through the
// dialog seam and deletes it once it has closed).
class VTextBrowser : public QTextBrowser
{
    Q_OBJECT
    Q_PROPERTY(bool enableMenuAndSelection READ enableMenuAndSelection WRITE setEnableMenuAndSelection)
    Q_PROPERTY(bool enableMinimumSize READ enableMinimumSize WRITE setEnableMinimumSize)

public:
    // The event type that refreshCursor() posts.
    static constexpr int RefreshCursorEvent = 1001;

    explicit VTextBrowser(QWidget *parent = nullptr, const char *name = nullptr);

    bool enableMenuAndSelection() const { return m_enableMenuAndSelection; }
    void setEnableMenuAndSelection(bool on);
    bool enableMinimumSize() const { return m_enableMinimumSize; }
    void setEnableMinimumSize(bool on);

    // The registry of named sources.
    void setSourceText(const QString &name, const QString &text);
    void setSourceImage(const QString &name, const QImage &image);
    void removeSource(const QString &name);
    bool hasSource(const QString &name) const;

    QVariant loadResource(int type, const QUrl &name) override;
    QSize minimumSizeHint() const override;

    // Lets cursor shape and link hover follow new content (posted).
    void refreshCursor();

public slots:
    // Reads the current source (and its images) again, also when its name
    // did not change.
    void reload() override;

signals:
    // The receiver may create a menu and store it in `menu`.
    void signalCreatePopup(QMenu *&menu);

protected:
    void refreshCursorImpl();

    bool event(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void applyInteraction();

    bool m_enableMenuAndSelection = false;
    bool m_enableMinimumSize = false;
    QHash<QString, QVariant> m_sources;
};
