#pragma once

#include <QString>

// The application's one style sheet: a dark theme selected by class and object name.
QString appStyleSheet();
