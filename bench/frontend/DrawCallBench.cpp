// What one more draw call costs the thread that sends it, and what drawing the same mesh
// instanced would save: N small boxes (12 triangles, each its own place and colour) sent as N
// glDrawElements with their matrices and colour as uniforms, as the renderer sends props, or as one
// glDrawElementsInstanced reading them from a per-instance buffer. Both with the same small
// programs and the same pixels, so the difference is the cost of the calls. One iteration = clear,
// the N boxes, glFinish; the CPU time is the sending thread's own (a software renderer's raster
// threads are not in it), the wall time includes them.
//
// Run (one line): taskset -c 0,1 env LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24"
//          build/<dir>/bench/frontend/bench_draws

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "frontend/GameWindow.h"
#include "frontend/Mat4.h"
#include "frontend/MeshData.h"
#include "frontend/ShaderProgram.h"

namespace sc {
namespace {

// The lighting of the mesh program without lamps and texture: ambient from above and one sun.
const char* kSeparateVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat4 uNormalMat;
uniform vec4 uColour;
out vec3 vColour;
void main() {
    vec3 n = normalize((uNormalMat * vec4(aNormal, 0.0)).xyz);
    vColour = uColour.rgb * (0.35 + 0.15 * n.y + 0.6 * max(dot(n, normalize(vec3(-0.3, 1.0, -0.5))), 0.0));
    gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
}
)";

const char* kInstancedVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColour;
uniform mat4 uViewProj;
out vec3 vColour;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    // Rotation and uniform scale here, so the model matrix turns the normals too.
    vec3 n = normalize(mat3(model) * aNormal);
    vColour = iColour.rgb * (0.35 + 0.15 * n.y + 0.6 * max(dot(n, normalize(vec3(-0.3, 1.0, -0.5))), 0.0));
    gl_Position = uViewProj * (model * vec4(aPos, 1.0));
}
)";

const char* kFs = R"(
in vec3 vColour;
out vec4 fragColour;
void main() { fragColour = vec4(vColour, 1.0); }
)";

struct Stage {
    std::unique_ptr<GameWindow> window;
    ShaderProgram separate, instanced;
    unsigned vao = 0, vbo = 0, ibo = 0, instanceVao = 0, instanceVbo = 0;
    int indexCount = 0;
    Mat4 viewProj;
    std::vector<Mat4> models;
    std::vector<Float4> colours;

    Stage() {
        GameWindow::Options o;
        o.vsync = false;
        o.resizable = false;
        window = std::make_unique<GameWindow>(o);
        separate.Build("separate", kSeparateVs, kFs);
        instanced.Build("instanced", kInstancedVs, kFs);
        MeshData box = MeshData::Box();
        std::vector<float> v;
        for (size_t i = 0; i < box.positions.size(); ++i) {
            Float3 p = box.positions[i], n = box.normals[i];
            v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        std::vector<uint16_t> idx(box.indices.begin(), box.indices.end());
        indexCount = static_cast<int>(idx.size());
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glGenBuffers(1, &instanceVbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
        for (unsigned* a : {&vao, &instanceVao}) {
            glGenVertexArrays(1, a);
            glBindVertexArray(*a);
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
        // Per instance: the model matrix's four columns, then the colour.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (int k = 0; k < 5; ++k) {
            glEnableVertexAttribArray(static_cast<GLuint>(2 + k));
            glVertexAttribPointer(static_cast<GLuint>(2 + k), 4, GL_FLOAT, GL_FALSE, 20 * sizeof(float),
                                  reinterpret_cast<void*>(static_cast<size_t>(k) * 4 * sizeof(float)));
            glVertexAttribDivisor(static_cast<GLuint>(2 + k), 1);
        }
        glBindVertexArray(0);

        int w = 0, h = 0;
        window->DrawableSize(w, h);
        glViewport(0, 0, w, h);
        viewProj = Mat4::PerspectiveLH(60, static_cast<float>(w) / static_cast<float>(h), 0.3f, 500) *
                   Mat4::ViewFrom({0, 4, -10}, QuatF::Euler(10, 0, 0));
        // Boxes of a street's props: 0.8 m, spread over 40 x 80 m in front of the camera.
        for (int i = 0; i < 1024; ++i) {
            float x = static_cast<float>(i % 32) * 1.25f - 20, z = static_cast<float>(i / 32) * 2.5f + 5;
            models.push_back(Mat4::TRS({x, 0.4f, z}, QuatF::Euler(0, static_cast<float>(i * 37 % 360), 0), {0.8f, 0.8f, 0.8f}));
            colours.push_back({0.3f + 0.7f * static_cast<float>(i % 7) / 6, 0.3f + 0.7f * static_cast<float>(i % 5) / 4,
                               0.3f + 0.7f * static_cast<float>(i % 3) / 2, 1});
        }
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        std::printf("GL: %s | %s\n", glGetString(GL_RENDERER), glGetString(GL_VERSION));
    }
};

void Clear() {
    glClearColor(0.6f, 0.7f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void DrawSeparate(Stage& st, int n) {
    st.separate.Use();
    glUniformMatrix4fv(st.separate.Uniform("uViewProj"), 1, GL_FALSE, st.viewProj.m);
    const int uModel = st.separate.Uniform("uModel"), uNormal = st.separate.Uniform("uNormalMat"),
              uColour = st.separate.Uniform("uColour");
    glBindVertexArray(st.vao);
    for (int i = 0; i < n; ++i) {
        const Mat4& m = st.models[static_cast<size_t>(i)];
        const Float4& c = st.colours[static_cast<size_t>(i)];
        glUniformMatrix4fv(uModel, 1, GL_FALSE, m.m);
        glUniformMatrix4fv(uNormal, 1, GL_FALSE, m.NormalMatrix().m);
        glUniform4f(uColour, c.x, c.y, c.z, c.w);
        glDrawElements(GL_TRIANGLES, st.indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
}

void DrawInstanced(Stage& st, int n, std::vector<float>& data) {
    st.instanced.Use();
    glUniformMatrix4fv(st.instanced.Uniform("uViewProj"), 1, GL_FALSE, st.viewProj.m);
    // Filled every frame, as a renderer would from that frame's draws.
    data.resize(static_cast<size_t>(n) * 20);
    for (int i = 0; i < n; ++i) {
        float* d = &data[static_cast<size_t>(i) * 20];
        const Mat4& m = st.models[static_cast<size_t>(i)];
        const Float4& c = st.colours[static_cast<size_t>(i)];
        for (int k = 0; k < 16; ++k) d[k] = m.m[k];
        d[16] = c.x;
        d[17] = c.y;
        d[18] = c.z;
        d[19] = c.w;
    }
    glBindVertexArray(st.instanceVao);
    glBindBuffer(GL_ARRAY_BUFFER, st.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, st.indexCount, GL_UNSIGNED_SHORT, nullptr, n);
}

std::vector<unsigned char> Pixels(int w, int h) {
    std::vector<unsigned char> p(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

Stage& TheStage() {
    static Stage s;
    static bool checked = false;
    if (!checked) {
        // Both ways must give the same picture, or the comparison would be of different work.
        checked = true;
        int w = 0, h = 0;
        s.window->DrawableSize(w, h);
        std::vector<float> data;
        Clear();
        DrawSeparate(s, 256);
        auto a = Pixels(w, h);
        Clear();
        DrawInstanced(s, 256, data);
        auto b = Pixels(w, h);
        long differ = 0, boxes = 0;
        for (size_t i = 0; i < a.size(); i += 4) {
            bool d = false;
            for (size_t k = 0; k < 3; ++k) d = d || std::abs(int(a[i + k]) - int(b[i + k])) > 1;
            differ += d;
            boxes += a[i] != 153 || a[i + 1] != 178 || a[i + 2] != 204;  // not the clear colour
        }
        std::printf("256 boxes: %ld pixels covered, %ld differ by more than 1/255 between the two ways\n", boxes,
                    differ);
    }
    return s;
}

void BM_SeparateDraws(benchmark::State& state) {
    Stage& st = TheStage();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Clear();
        DrawSeparate(st, n);
        glFinish();
    }
    state.counters["boxes"] = n;
}

void BM_InstancedDraw(benchmark::State& state) {
    Stage& st = TheStage();
    const int n = static_cast<int>(state.range(0));
    std::vector<float> data;
    for (auto _ : state) {
        Clear();
        DrawInstanced(st, n, data);
        glFinish();
    }
    state.counters["boxes"] = n;
}

// No boxes: what the clear and the wait cost alone.
void BM_ClearOnly(benchmark::State& state) {
    TheStage();
    for (auto _ : state) {
        Clear();
        glFinish();
    }
}

BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SeparateDraws)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_InstancedDraw)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace sc

BENCHMARK_MAIN();
