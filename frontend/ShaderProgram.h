#pragma once
// One linked GL program built from shader bodies that compile as GLSL 3.30 core and GLSL ES 3.00:
// the version line (and the ES precision line) is chosen at run time from the current context.

#include <string>

namespace sc {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Throws std::runtime_error with the driver's log when a stage fails to compile or link.
    void Build(const std::string& name, const char* vertexBody, const char* fragmentBody);
    void Use() const;
    int Uniform(const char* name) const;
    unsigned Id() const { return program_; }

    static bool ContextIsGles();

private:
    unsigned program_ = 0;
};

}  // namespace sc
