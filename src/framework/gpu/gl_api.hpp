// OpenGL 3.3 core declarations for the GPU layer. The entry points come
// straight from the GL dispatch library, so no loader is needed.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
