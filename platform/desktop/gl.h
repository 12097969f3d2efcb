#pragma once
// OpenGL declarations for the renderer: 3.3 core on desktops (the system GL library
// exports every core entry point there, so no loader is needed), OpenGL ES 3.0 where the
// build asks for it (ARCHERY_GLES: phones and WebGL 2 in a browser).

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#if defined(ARCHERY_GLES)
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif
