/*
 * Compiles a vertex and a fragment stage, links them into one program and sets its uniforms by
 * name. Build comes first, then Use, then the setters: glUniform writes to whichever program is in
 * use, not to the one whose Set was called.
 */
#include "render/ShaderProgram.h"

#include <vector>

#include "render/GlHeaders.h"

namespace render {

namespace {

GLuint compile(GLenum stage, const char* source, std::string* error) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // The extra zero byte keeps the text terminated even when the driver reports a log length
        // of 0.
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetShaderInfoLog(s, length, nullptr, log.data());
        if (error) *error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource, std::string* error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here and go when the program does, so from now
    // on program_ is all there is to free.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetProgramInfoLog(program_, length, nullptr, log.data());
        if (error) *error = std::string("link: ") + log.data();
        glDeleteProgram(program_);
        // Back to 0 so that the destructor does not delete this name again, when the driver may
        // have given it to another program.
        program_ = 0;
        return false;
    }
    return true;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

int ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int location = glGetUniformLocation(program_, name);
    // A location of -1 is stored as well, so an unknown name asks the driver just once; glUniform
    // calls silently ignore -1.
    uniforms_.emplace(name, location);
    return location;
}

void ShaderProgram::Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
void ShaderProgram::Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
void ShaderProgram::Set(const char* name, float x, float y) { glUniform2f(Uniform(name), x, y); }
void ShaderProgram::Set(const char* name, float x, float y, float z) { glUniform3f(Uniform(name), x, y, z); }
void ShaderProgram::Set(const char* name, float x, float y, float z, float w) {
    glUniform4f(Uniform(name), x, y, z, w);
}
// GL_FALSE means no transpose: m holds whole columns one after another, as glm stores them.
void ShaderProgram::SetMatrix4(const char* name, const float* m) { glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, m); }
void ShaderProgram::SetMatrix3(const char* name, const float* m) { glUniformMatrix3fv(Uniform(name), 1, GL_FALSE, m); }

}  // namespace render
