// The program's icon (the window's and the About box's).
#pragma once

#include <QIcon>

QIcon ProgramIcon();
