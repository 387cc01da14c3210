#pragma once
#include <string>
#include <unordered_map>

namespace render {

// A compiled and linked GLSL program with its uniforms looked up by name once.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    // False, with the compiler's log in `error`, when a stage does not compile or link.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const;
    // -1 for a uniform the program does not have (the driver dropped it, or a typo).
    int Uniform(const char* name);
    unsigned id() const { return program_; }

    void Set(const char* name, int v);
    void Set(const char* name, float v);
    void Set(const char* name, float x, float y);
    void Set(const char* name, float x, float y, float z);
    void Set(const char* name, float x, float y, float z, float w);
    void SetMatrix4(const char* name, const float* columnMajor16);
    void SetMatrix3(const char* name, const float* columnMajor9);

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace render
