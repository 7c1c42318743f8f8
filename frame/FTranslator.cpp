/*
 * Hands each translate() call unchanged to QTranslator, so a lookup gives Qt's own result; the
 * constructor adds just an object name.
 */
#include "FTranslator.h"

FTranslator::FTranslator(QObject *parent)
    : QTranslator(parent)
{
    setObjectName(QStringLiteral("FTranslator"));
}

FTranslator::~FTranslator() = default;

QString FTranslator::translate(const char *context, const char *sourceText,
                               const char *disambiguation, int n) const
{
    return QTranslator::translate(context, sourceText, disambiguation, n);
}
