/*
 * Wraps one regular expression per kind of field in a validator, which matches the text as a
 * whole, so the patterns need no anchors of their own.
 */
#include "common/InputValidators.h"

#include "common/Ipv4Address.h"

#include <QRegularExpressionValidator>

QValidator* InputValidators::ipv4(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(Ipv4Address::pattern()), parent);
}

QValidator* InputValidators::noChinese(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\x{4E00}-\\x{9FA5}]*")),
                                           parent);
}

QValidator* InputValidators::port(QObject* parent)
{
    // 99999 passes, so the range is left to the caller.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,5}")), parent);
}
