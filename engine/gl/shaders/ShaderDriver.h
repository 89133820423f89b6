// ShaderDriver.h -- the GL 3.3 core / GL ES 3.0 entry points the shader layer calls on the
// driver, resolved through the current context's loader into a table of the layer's own.
#pragma once

#include "engine/gl/GLHeaders.h"

#include <string>
#include <vector>

// X(return type, name, (parameter list)) for every driver entry the layer needs.
#define VELMORA_SHADER_DRIVER_FUNCTIONS(X)                                                                   \
    X(void, glEnable, (GLenum cap))                                                                          \
    X(void, glDisable, (GLenum cap))                                                                         \
    X(void, glBlendFunc, (GLenum s, GLenum d))                                                               \
    X(void, glBlendEquation, (GLenum mode))                                                                  \
    X(void, glDepthFunc, (GLenum func))                                                                      \
    X(void, glDepthMask, (GLboolean flag))                                                                   \
    X(void, glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a))                               \
    X(void, glCullFace, (GLenum mode))                                                                       \
    X(void, glFrontFace, (GLenum mode))                                                                      \
    X(void, glPolygonOffset, (GLfloat factor, GLfloat units))                                                \
    X(void, glScissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                             \
    X(void, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h))                                            \
    X(void, glClear, (GLbitfield mask))                                                                      \
    X(void, glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                      \
    X(void, glClearStencil, (GLint s))                                                                       \
    X(void, glStencilFunc, (GLenum func, GLint ref, GLuint mask))                                            \
    X(void, glStencilOp, (GLenum fail, GLenum zfail, GLenum zpass))                                          \
    X(void, glReadPixels,                                                                                    \
      (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels))                    \
    X(void, glReadBuffer, (GLenum mode))                                                                     \
    X(void, glPixelStorei, (GLenum pname, GLint param))                                                      \
    X(void, glFinish, ())                                                                                    \
    X(void, glFlush, ())                                                                                     \
    X(GLenum, glGetError, ())                                                                                \
    X(const GLubyte*, glGetString, (GLenum name))                                                            \
    X(void, glGetIntegerv, (GLenum pname, GLint * v))                                                        \
    X(void, glGetFloatv, (GLenum pname, GLfloat * v))                                                        \
    X(void, glGetBooleanv, (GLenum pname, GLboolean * v))                                                    \
    X(GLboolean, glIsTexture, (GLuint texture))                                                              \
    X(void, glHint, (GLenum target, GLenum mode))                                                            \
    X(void, glGenTextures, (GLsizei n, GLuint * names))                                                      \
    X(void, glDeleteTextures, (GLsizei n, const GLuint* names))                                              \
    X(void, glBindTexture, (GLenum target, GLuint name))                                                     \
    X(void, glActiveTexture, (GLenum unit))                                                                  \
    X(void, glTexImage2D,                                                                                    \
      (GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border, GLenum format,  \
       GLenum type, const void* pixels))                                                                     \
    X(void, glTexSubImage2D,                                                                                 \
      (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,       \
       const void* pixels))                                                                                  \
    X(void, glTexImage3D,                                                                                    \
      (GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLsizei d, GLint border,      \
       GLenum format, GLenum type, const void* pixels))                                                      \
    X(void, glCopyTexImage2D,                                                                                \
      (GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei w, GLsizei h,            \
       GLint border))                                                                                        \
    X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param))                                     \
    X(void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param))                                   \
    X(void, glTexParameterfv, (GLenum target, GLenum pname, const GLfloat* params))                          \
    X(void, glGenerateMipmap, (GLenum target))                                                               \
    X(GLuint, glCreateShader, (GLenum type))                                                                 \
    X(void, glShaderSource, (GLuint shader, GLsizei count, const GLchar* const* text, const GLint* length))  \
    X(void, glCompileShader, (GLuint shader))                                                                \
    X(void, glGetShaderiv, (GLuint shader, GLenum pname, GLint * v))                                         \
    X(void, glGetShaderInfoLog, (GLuint shader, GLsizei size, GLsizei * length, GLchar * log))               \
    X(void, glDeleteShader, (GLuint shader))                                                                 \
    X(GLuint, glCreateProgram, ())                                                                           \
    X(void, glAttachShader, (GLuint program, GLuint shader))                                                 \
    X(void, glBindAttribLocation, (GLuint program, GLuint index, const GLchar* name))                        \
    X(void, glLinkProgram, (GLuint program))                                                                 \
    X(void, glGetProgramiv, (GLuint program, GLenum pname, GLint * v))                                       \
    X(void, glGetProgramInfoLog, (GLuint program, GLsizei size, GLsizei * length, GLchar * log))             \
    X(void, glDeleteProgram, (GLuint program))                                                               \
    X(void, glUseProgram, (GLuint program))                                                                  \
    X(GLint, glGetUniformLocation, (GLuint program, const GLchar* name))                                     \
    X(void, glUniform1i, (GLint location, GLint v))                                                          \
    X(void, glUniform1f, (GLint location, GLfloat v))                                                        \
    X(void, glUniform1fv, (GLint location, GLsizei count, const GLfloat* v))                                 \
    X(void, glUniform3fv, (GLint location, GLsizei count, const GLfloat* v))                                 \
    X(void, glUniform4fv, (GLint location, GLsizei count, const GLfloat* v))                                 \
    X(void, glUniformMatrix3fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* v))      \
    X(void, glUniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* v))      \
    X(void, glGenBuffers, (GLsizei n, GLuint * names))                                                       \
    X(void, glDeleteBuffers, (GLsizei n, const GLuint* names))                                               \
    X(void, glBindBuffer, (GLenum target, GLuint name))                                                      \
    X(void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))                  \
    X(void, glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))            \
    X(void, glGenVertexArrays, (GLsizei n, GLuint * names))                                                  \
    X(void, glDeleteVertexArrays, (GLsizei n, const GLuint* names))                                          \
    X(void, glBindVertexArray, (GLuint name))                                                                \
    X(void, glVertexAttribPointer,                                                                           \
      (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* offset))     \
    X(void, glEnableVertexAttribArray, (GLuint index))                                                       \
    X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count))                                         \
    X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* offset))                   \
    X(void, glGenFramebuffers, (GLsizei n, GLuint * names))                                                  \
    X(void, glDeleteFramebuffers, (GLsizei n, const GLuint* names))                                          \
    X(void, glBindFramebuffer, (GLenum target, GLuint name))                                                 \
    X(GLenum, glCheckFramebufferStatus, (GLenum target))                                                     \
    X(void, glGenRenderbuffers, (GLsizei n, GLuint * names))                                                 \
    X(void, glDeleteRenderbuffers, (GLsizei n, const GLuint* names))                                         \
    X(void, glBindRenderbuffer, (GLenum target, GLuint name))                                                \
    X(void, glRenderbufferStorage, (GLenum target, GLenum format, GLsizei w, GLsizei h))                     \
    X(void, glFramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum rbTarget, GLuint rb))       \
    X(void, glBlitFramebuffer,                                                                               \
      (GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1,               \
       GLbitfield mask, GLenum filter))

// Entries one of the context kinds lacks: desktop GL has the double-precision forms and
// glDrawBuffer, GL ES only the float forms and glDrawBuffers; mapped buffers the layer uses
// where it has them (a context without them streams through glBufferSubData).
#define VELMORA_SHADER_DRIVER_EITHER_FUNCTIONS(X)                                                            \
    X(void, glClearDepth, (GLdouble depth))                                                                  \
    X(void, glClearDepthf, (GLfloat depth))                                                                  \
    X(void, glDepthRange, (GLdouble n, GLdouble f))                                                          \
    X(void, glDepthRangef, (GLfloat n, GLfloat f))                                                           \
    X(void, glDrawBuffer, (GLenum mode))                                                                     \
    X(void, glDrawBuffers, (GLsizei n, const GLenum* modes))                                                 \
    X(void*, glMapBufferRange, (GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access))       \
    X(GLboolean, glUnmapBuffer, (GLenum target))

// The driver's entries, null until Load has run.
struct TShaderDriver {
// ret is a type, name a declarator and params a parameter list: none can take parentheses.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define VELMORA_SHADER_DRIVER_MEMBER(ret, name, params) ret(GLAPIENTRY* name) params = nullptr;
    // Each list line becomes a function pointer member of the same name, so X(void, glEnable,
    // (GLenum cap)) gives void(GLAPIENTRY* glEnable)(GLenum cap) = nullptr. Load expands the same
    // two lists, so an entry added to a list gets both its slot and its lookup, and the two cannot
    // drift apart. After a successful Load the members of the first list are set, but those of the
    // second may still be null: of each pair at least one is there, and the mapping entries may
    // both be absent. Test a member of the second list before calling it.
    VELMORA_SHADER_DRIVER_FUNCTIONS(VELMORA_SHADER_DRIVER_MEMBER)
    VELMORA_SHADER_DRIVER_EITHER_FUNCTIONS(VELMORA_SHADER_DRIVER_MEMBER)
#undef VELMORA_SHADER_DRIVER_MEMBER

    // Resolves every entry through the current context (GLProcAddress). Returns false, with
    // the names that did not resolve in *missing, when a needed one is absent.
    bool Load(std::vector<std::string>* missing);
};
