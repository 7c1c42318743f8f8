#pragma once

#include "VRangeControl.h"

#include <QColor>
#include <QWidget>

class QLineEdit;
class QValidator;
class VSpinBoxBaseValidator;
class VSpinWidget;

// The integer spin box: a frameless line editor with two arrow buttons,
// bound to a range control. Forms drive it by its text: setText() followed
// by updateDisplayEx(), textValue() and isValid(). A text that does not
// denote a value within the range shows in the error colour. Typed text is
// never interpreted on Tab, Return or loss of focus; it is taken over by a
// step, a read of the value, checkValue() or interpretText().
class VSpinBoxBase : public QWidget, public VRangeControl
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
    Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
    Q_PROPERTY(QString cleanText READ cleanText)
    Q_PROPERTY(QString specialValueText READ specialValueText WRITE setSpecialValueText)
    Q_PROPERTY(bool wrapping READ wrapping WRITE setWrapping)
    Q_PROPERTY(ButtonSymbols buttonSymbols READ buttonSymbols WRITE setButtonSymbols)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int lineStep READ lineStep WRITE setLineStep)
    Q_PROPERTY(int value READ _value WRITE _setValue)
    Q_PROPERTY(QColor errorForegroundColor READ errorForegroundColor WRITE setErrorForegroundColor)

public:
    enum ButtonSymbols { UpDownArrows = 0, PlusMinus = 1 };
    Q_ENUM(ButtonSymbols)

    explicit VSpinBoxBase(QWidget *parent = nullptr, const char *name = nullptr);
    VSpinBoxBase(int minValue, int maxValue, int step = 1, QWidget *parent = nullptr,
                 const char *name = nullptr);
    ~VSpinBoxBase() override;

    QString text() const;
    void setText(const QString &text);
    QLineEdit *editor() const { return m_editor; }
    VSpinWidget *controls() const { return m_controls; }

    int _value() const;
    int minValue() const { return VRangeControl::minValue(); }
    void setMinValue(int value) { VRangeControl::setMinValue(value); }
    int maxValue() const { return VRangeControl::maxValue(); }
    void setMaxValue(int value) { VRangeControl::setMaxValue(value); }
    int lineStep() const { return VRangeControl::lineStep(); }
    void setLineStep(int step) { setSteps(step, pageStep()); }

    virtual QString prefix() const;
    virtual QString suffix() const;
    virtual QString cleanText() const;
    QString specialValueText() const;
    virtual void setSpecialValueText(const QString &text);
    bool wrapping() const { return m_wrapping; }
    virtual void setWrapping(bool on);
    ButtonSymbols buttonSymbols() const;
    virtual void setButtonSymbols(ButtonSymbols symbols);
    virtual void setValidator(const QValidator *validator);
    const QValidator *validator() const;
    QColor errorForegroundColor() const { return m_errorForegroundColor; }
    void setErrorForegroundColor(const QColor &color);

    QRect upRect() const;
    QRect downRect() const;

    // The text denotes a value within the range.
    virtual bool isValid();
    // The value the text denotes, whether valid or not (0 when none).
    int textValue();
    // Warns through the dialog seam, shows the field's tab page and focuses
    // the field when the text is not valid; takes the value over otherwise.
    bool checkValue(const QString &caption, const QString &text);
    // Enables the arrows judged on textValue(); the text stays as it is.
    void updateDisplayEx();

    virtual QString mapValueToText(int value);
    virtual int mapTextToValue(bool *ok);
    QString currentValueText();
    // The editor shows the special value text (surrounding spaces aside),
    // which stands for the minimum.
    bool showsSpecialValueText() const;
    virtual void interpretText();
    virtual void updateDisplay();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    virtual void _setValue(int value);
    virtual void setPrefix(const QString &text);
    virtual void setSuffix(const QString &text);
    virtual void stepUp();
    virtual void stepDown();
    virtual void selectAll();

signals:
    void valueChanged(int value);
    void valueChanged(const QString &text);

protected slots:
    void textChanged(const QString &text);

protected:
    void valueChange() override;
    void rangeChange() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

    // The editor's validator (prefix, suffix and special text aware).
    VSpinBoxBaseValidator *baseValidator() const { return m_validator; }

private:
    void init();
    void enableArrows(int judgedValue);
    void enabledChanged();
    void applyTextColor();

    QColor m_errorForegroundColor;
    VSpinWidget *m_controls = nullptr;
    bool m_selectRequested = false;
    QLineEdit *m_editor = nullptr;
    VSpinBoxBaseValidator *m_validator = nullptr;
    QString m_prefix;
    QString m_suffix;
    QString m_specialValueText;
    bool m_wrapping = false;
    bool m_edited = false;
};
