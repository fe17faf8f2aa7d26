// The OpenGL headers of the back end. The framebuffer and vertex-array entry points come
// from the system's libGL, which exports them (they are checked at run time before use).
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
