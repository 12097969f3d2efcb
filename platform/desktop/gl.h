#pragma once
// OpenGL 3.3 core declarations for the desktop renderer. The system GL library exports
// every core entry point on the desktops we build for, so no loader is needed here.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
