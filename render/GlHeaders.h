#pragma once
// OpenGL 3.3 core entry points straight from libGL (Mesa exports them all): no loader needed.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/glcorearb.h>
