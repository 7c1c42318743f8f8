#pragma once

#include <QWidget>

class QToolButton;

// The frame of a spin box: holds its edit widget and two auto-repeating
// arrow buttons on the right, and reports presses of them.
class VSpinWidget : public QWidget
{
    Q_OBJECT

public:
    enum ButtonSymbols { UpDownArrows = 0, PlusMinus = 1 };

    explicit VSpinWidget(QWidget *parent = nullptr, const char *name = nullptr);

    void setEditWidget(QWidget *widget);
    QWidget *editWidget() const { return m_edit; }

    void setUpEnabled(bool on);
    void setDownEnabled(bool on);
    bool isUpEnabled() const;
    bool isDownEnabled() const;

    void setButtonSymbols(ButtonSymbols symbols);
    ButtonSymbols buttonSymbols() const { return m_symbols; }

    QRect upRect() const;
    QRect downRect() const;
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

    // Lays out the edit widget and the buttons for the current size.
    void arrange();

signals:
    void stepUpPressed();
    void stepDownPressed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int buttonWidth() const;
    int frameWidth() const;

    QWidget *m_edit = nullptr;
    QToolButton *m_up;
    QToolButton *m_down;
    ButtonSymbols m_symbols = UpDownArrows;
};
