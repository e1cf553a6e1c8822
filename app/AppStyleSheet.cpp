#include "AppStyleSheet.h"

QString appStyleSheet()
{
    return QStringLiteral("QFrame#MainPage { background: rgb(71,71,71); }");
}
