/*
 * Checks the path from a node's draw to the recorded draw call. StripNode queues a custom command
 * while the scene is visited; the renderer later runs the queued commands in order, and each one
 * sets its vertex attributes and draws through the GraphicsRecorder. The tests then read the order
 * of the names, the counters, and the vertex bytes that the recorder kept.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Director.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "tests/support/PlatformTest.h"

namespace platform {
namespace {

struct Vertex {  // 20 bytes: position, colour, texture coordinate
  float x, y;
  std::uint8_t r, g, b, a;
  float u, v;
};
// The stride 20 and the offsets 8 and 12 in drawStrip are written as plain numbers, so padding or
// a new field must stop the build here.
static_assert(sizeof(Vertex) == 20);

// Queues one command per draw that draws its strip and notes its name.
class StripNode : public Node {
 public:
  StripNode(std::string name, float globalZ, std::vector<std::string>& order)
      : globalZ_(globalZ), order_(order) {
    setName(std::move(name));
    // The function captures this, so the node must still exist when the renderer runs the command.
    // The vector behind order_ must outlive that call as well.
    command_.func = [this] { drawStrip(); };
  }
  void draw(Renderer& renderer, const AffineTransform& transform) override {
    // Nothing is drawn yet: the command stores the transform, and drawStrip reads it back through
    // modelView().
    command_.init(globalZ_, transform);
    renderer.addCommand(command_);
  }
  std::array<Vertex, 4> strip{{{0, 0, 255, 0, 0, 255, 0, 0},
                               {1, 0, 255, 0, 0, 255, 1, 0},
                               {0, 1, 255, 0, 0, 255, 0, 1},
                               {1, 1, 255, 0, 0, 200, 1, 1}}};

 private:
  void drawStrip() {
    order_.push_back(name());
    GraphicsRecorder& gl = Renderer::shared().graphics();
    gl.useProgram("texture_color", command_.modelView());
    gl.bindTexture("blade.png");
    const auto* base = reinterpret_cast<const std::uint8_t*>(strip.data());
    gl.vertexAttribPointer(VertexAttribute::Position, 2, ComponentType::Float, false, 20, base);
    gl.vertexAttribPointer(VertexAttribute::TexCoord, 2, ComponentType::Float, false, 20,
                           base + 12);
    gl.vertexAttribPointer(VertexAttribute::Color, 4, ComponentType::UnsignedByte, true, 20,
                           base + 8);
    gl.drawArrays(Primitive::TriangleStrip, 0, 4);
    Renderer::shared().addDrawnBatches(1);
  }

  float globalZ_;
  std::vector<std::string>& order_;
  CustomCommand command_;
};

using RendererTest = testing::PlatformTest;

// Global z outranks the tree order: "front" has the lowest local z but runs last because its
// global z is 1. The other two tie at 0 and follow their local z, 1 before 2, although they were
// added the other way round.
TEST_F(RendererTest, CommandsRunByGlobalZThenInDrawOrderAndHiddenNodesDrawNothing) {
  std::vector<std::string> order;
  auto scene = Scene::create();
  scene->addChild(makeRef<StripNode>("front", 1.0f, order), 0);
  scene->addChild(makeRef<StripNode>("second", 0.0f, order), 2);
  scene->addChild(makeRef<StripNode>("first", 0.0f, order), 1);
  auto hidden = makeRef<StripNode>("hidden", 0.0f, order);
  hidden->setVisible(false);
  scene->addChild(hidden, 3);
  Director::shared().runWithScene(scene);

  stepFrames(1);  // the director renders the running scene in its tick
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "front"}));
  EXPECT_EQ(Renderer::shared().drawCallCount(), 3u);
  EXPECT_EQ(Renderer::shared().graphics().drawArraysCount(), 3u);
}

// Four vertices of 20 bytes give the 80 bytes kept. A field is read by vertex index and byte
// offset: offset 11 is the fourth colour byte, 8 + 3, which is the alpha of 200 in vertex 3.
TEST_F(RendererTest, TheRecorderKeepsTheVerticesAndLayoutOfTheLastDraw) {
  std::vector<std::string> order;
  auto scene = Scene::create();
  auto node = makeRef<StripNode>("strip", 0.0f, order);
  node->setPosition(100, 50);
  scene->addChild(node);
  Director::shared().runWithScene(scene);
  Renderer::shared().render(*scene);

  const GraphicsRecorder& gl = Renderer::shared().graphics();
  const GraphicsRecorder::Draw& draw = gl.lastDraw();
  EXPECT_EQ(draw.primitive, Primitive::TriangleStrip);
  EXPECT_EQ(draw.count, 4);
  EXPECT_EQ(draw.stride, 20);
  EXPECT_EQ(draw.colorOffset, 8);
  EXPECT_EQ(draw.texCoordOffset, 12);
  EXPECT_EQ(draw.texture, "blade.png");
  EXPECT_EQ(draw.modelView.tx, 100);
  EXPECT_EQ(draw.vertices.size(), 80u);
  EXPECT_EQ(gl.vertexField<float>(3, 0), 1.0f);
  EXPECT_EQ(gl.vertexField<float>(2, 16), 1.0f);  // v of vertex 2
  EXPECT_EQ(gl.vertexField<std::uint8_t>(3, 11), 200);
  EXPECT_EQ(gl.vertexField<float>(9, 0), 0.0f);  // beyond the data: zero
}

}  // namespace
}  // namespace platform
