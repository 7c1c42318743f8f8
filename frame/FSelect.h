#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

class FWndLogBase;
class QPainter;
class QTimer;

namespace fwndlog {

// The text selection of a log view: a start and an end point in content
// coordinates, snapped to character edges, from which it derives the
// selected characters of each line; word selection, drawing, auto-scroll
// while dragging. GUI thread only.
class FSelect : public QObject
{
    Q_OBJECT

public:
    enum Direction { None = 0, Up = 1, Right = 2, Down = 3, Left = 4 };
    static constexpr int ScrollInterval = 50;

    explicit FSelect(FWndLogBase *view);
    ~FSelect() override;

    void setFrom(const QPoint &point);
    void setTo(const QPoint &point);
    void reset();
    void resetSelectedLines();

    QPoint from() const { return m_from; }
    QPoint to() const { return m_to; }
    // The start and the end in reading order.
    QPoint start() const { return changeFromTo() ? m_to : m_from; }
    QPoint end() const { return changeFromTo() ? m_from : m_to; }
    bool isEmpty() const { return start() == end(); }
    bool changeFromTo() const;
    bool changeFromTo(const QPoint &a, const QPoint &b) const;

    void getSelectionRows(int &first, int &last) const;
    int getPosFrom(int line) const;
    int getPosTo(int line) const;
    bool getPos(int line, int &from, int &to) const;
    int getPosX(const QString &text, int x, bool exact) const;

    QRect charPos() const;
    void setCharPos(const QRect &characters);

    // The word under a point in viewport coordinates.
    void selectWordAt(const QPoint &point);
    // Draws the selected part of a line; the painter's origin is the left
    // edge of the line's text at the top of the line.
    void draw(int line, QPainter *painter) const;

    void startScroll(const QPoint &point);
    void stopScroll();
    int getLeft(const QPoint &point) const;
    int getRight(const QPoint &point) const;

    static void getWordBorders(const QString &text, int position, int &begin, int &end);

    bool selecting() const { return m_selecting; }
    void setSelecting(bool on) { m_selecting = on; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    int direction() const { return m_direction; }
    bool isScrolling() const;

    const QString &firstLineText() const { return m_firstText; }
    const QString &lastLineText() const { return m_lastText; }
    int firstLineNumber() const { return m_firstLine; }
    int lastLineNumber() const { return m_lastLine; }

signals:
    void signalSelectionChanged(bool selected);

public slots:
    void slotScroll();

private:
    int lineOf(const QPoint &point) const;
    QString lineText(int line) const;
    QPoint snap(const QPoint &point) const;
    void keepLineTexts();
    QPoint step() const;

    FWndLogBase *m_view;
    QPoint m_from;
    QPoint m_to;
    bool m_selecting = false;
    QString m_firstText;
    QString m_lastText;
    int m_firstLine = -1;
    int m_lastLine = -1;
    QTimer *m_timer;
    int m_direction = None;
    bool m_enabled = true;
};

} // namespace fwndlog
