#pragma once
// The OpenGL entry points, through GLEW. Included only inside the desktop
// backend; nothing outside src/platform/desktop/ sees a GL header.
#include <GL/glew.h>
