/*
 * Follows drawing from a node to the recorder: draw() queues a command, the renderer sorts the
 * commands by global z, and each command's function then sets up its vertices and draws them on
 * the GraphicsRecorder. The tests read the outcome from the names noted by the nodes, from the
 * recorder's last draw, and from a backend that writes down the calls it hears. Frames come from a
 * director tick or from a direct render() call. The renderer is shared between tests, so a backend
 * has to be detached before it is destroyed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Director.h"
#include "platform/RenderBackend.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "tests/support/PlatformTest.h"

namespace platform {
namespace {

// Position takes bytes 0 to 7, colour 8 to 11 and the texture coordinate 12 to 19. The pointers in
// drawStrip() and the offsets in the recorder test repeat these numbers, so a change of order here
// must be made there too.
struct Vertex {  // 20 bytes: position, colour, texture coordinate
  float x, y;
  std::uint8_t r, g, b, a;
  float u, v;
};
// The stride is passed as a plain 20 below, so padding must fail at compile time.
static_assert(sizeof(Vertex) == 20);

// Queues one command per draw that draws its strip and notes its name.
class StripNode : public Node {
 public:
  StripNode(std::string name, float globalZ, std::vector<std::string>& order)
      : globalZ_(globalZ), order_(order) {
    setName(std::move(name));
    // The function captures this, so the node must still be alive when the renderer runs the
    // command.
    command_.func = [this] { drawStrip(); };
  }
  void draw(Renderer& renderer, const AffineTransform& transform) override {
    // Nothing is drawn yet: the command takes this frame's transform along, and drawStrip() reads
    // it back through modelView() when its turn comes.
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
    // Byte pointer to the first vertex; the pointers must be set before drawArrays(), which reads
    // its vertices through them.
    const auto* base = reinterpret_cast<const std::uint8_t*>(strip.data());
    gl.vertexAttribPointer(VertexAttribute::Position, 2, ComponentType::Float, false, 20, base);
    gl.vertexAttribPointer(VertexAttribute::TexCoord, 2, ComponentType::Float, false, 20,
                           base + 12);
    // Four bytes, normalized as in OpenGL: 200 stands for 200 / 255, about 0.78.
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

TEST_F(RendererTest, CommandsRunByGlobalZThenInDrawOrderAndHiddenNodesDrawNothing) {
  std::vector<std::string> order;
  auto scene = Scene::create();
  // Added first and with the lowest child z, yet it runs last because global z 1 outranks both.
  scene->addChild(makeRef<StripNode>("front", 1.0f, order), 0);
  scene->addChild(makeRef<StripNode>("second", 0.0f, order), 2);
  scene->addChild(makeRef<StripNode>("first", 0.0f, order), 1);
  auto hidden = makeRef<StripNode>("hidden", 0.0f, order);
  hidden->setVisible(false);
  scene->addChild(hidden, 3);
  Director::shared().runWithScene(scene);

  stepFrames(1);  // the director renders the running scene in its tick
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "front"}));
  // Three and not four: the hidden node queued no command.
  EXPECT_EQ(Renderer::shared().drawCallCount(), 3u);
  EXPECT_EQ(Renderer::shared().graphics().drawArraysCount(), 3u);
}

TEST_F(RendererTest, TheRecorderKeepsTheVerticesAndLayoutOfTheLastDraw) {
  std::vector<std::string> order;
  auto scene = Scene::create();
  auto node = makeRef<StripNode>("strip", 0.0f, order);
  node->setPosition(100, 50);
  scene->addChild(node);
  Director::shared().runWithScene(scene);
  // Renders at once, without a tick.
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
  // Four vertices of 20 bytes.
  EXPECT_EQ(draw.vertices.size(), 80u);
  EXPECT_EQ(gl.vertexField<float>(3, 0), 1.0f);
  EXPECT_EQ(gl.vertexField<float>(2, 16), 1.0f);  // v of vertex 2
  // Byte 11 is alpha, 8 + 3. Only vertex 3 has 200 there, so a wrong vertex index would show.
  EXPECT_EQ(gl.vertexField<std::uint8_t>(3, 11), 200);
  EXPECT_EQ(gl.vertexField<float>(9, 0), 0.0f);  // beyond the data: zero
}

// Notes every call a drawing backend hears, by node name.
class RecordingBackend : public RenderBackend {
 public:
  void beginScene(Node& scene) override { calls.push_back("begin " + scene.name()); }
  void endScene(Node& scene) override { calls.push_back("end " + scene.name()); }
  void drawNode(Node& node, const AffineTransform& world) override {
    calls.push_back("node " + node.name());
    // Overwritten by every node, so after a frame it holds the transform of the node drawn last.
    lastWorld = world;
  }
  void beginCommand(Node& node) override { calls.push_back("command " + node.name()); }
  void drawArrays(const GraphicsRecorder::Draw& draw) override {
    calls.push_back("vertices " + std::to_string(draw.count));
  }
  std::vector<std::string> calls;
  AffineTransform lastWorld;
};

class RendererBackendTest : public testing::PlatformTest {
 protected:
  // The destructor body runs before the backend member is destroyed, and also when an assertion
  // ends a test early, so the renderer never keeps a dangling pointer.
  ~RendererBackendTest() override { Renderer::shared().setBackend(nullptr); }
  RecordingBackend backend;
};

TEST_F(RendererBackendTest, ABackendHearsEveryShownNodeInDrawOrderBetweenTheCommandsByZ) {
  std::vector<std::string> order;
  auto scene = Scene::create();
  scene->setName("scene");
  auto below = Node::create();
  below->setName("below");
  // A child with negative z is drawn before its parent, hence "node below" ahead of "node scene".
  scene->addChild(below, -1);
  scene->addChild(makeRef<StripNode>("front", 1.0f, order), 2);
  scene->addChild(makeRef<StripNode>("strip", 0.0f, order), 1);
  auto hidden = Node::create();
  hidden->setName("hidden");
  hidden->setVisible(false);
  auto underHidden = Node::create();
  underHidden->setName("underHidden");
  // Visible itself, but the hidden parent takes its whole subtree out of the calls.
  hidden->addChild(underHidden);
  scene->addChild(hidden, 3);
  auto last = Node::create();
  last->setName("last");
  last->setPosition(7, 9);
  scene->addChild(last, 4);
  Renderer::shared().setBackend(&backend);
  Director::shared().runWithScene(scene);
  stepFrames(1);

  // Nodes count as global z 0: the z 1 command runs after all of them.
  EXPECT_EQ(backend.calls,
            (std::vector<std::string>{"begin scene", "node below", "node scene", "node strip",
                                      "command strip", "vertices 4", "node front", "node last",
                                      "command front", "vertices 4", "end scene"}));
  // "last" is the final node heard, and its scene sits at the origin, so the world transform
  // equals its own position.
  EXPECT_EQ(backend.lastWorld.tx, 7);
  EXPECT_EQ(backend.lastWorld.ty, 9);
  EXPECT_EQ(order, (std::vector<std::string>{"strip", "front"}));
}

TEST_F(RendererBackendTest, WithoutABackendOnlyTheCommandsRunAndResetKeepsTheBackend) {
  std::vector<std::string> order;
  auto scene = Scene::create();
  scene->addChild(makeRef<StripNode>("strip", 0.0f, order));
  Director::shared().runWithScene(scene);
  Renderer::shared().setBackend(&backend);
  // Comes after setBackend() on purpose: the six calls below show that the backend survived the
  // reset.
  Renderer::shared().reset();
  stepFrames(1);
  EXPECT_EQ(backend.calls.size(), 6u) << "begin, scene, strip, command, vertices, end";
  Renderer::shared().setBackend(nullptr);
  backend.calls.clear();
  stepFrames(1);
  EXPECT_TRUE(backend.calls.empty());
  // One entry per frame: the command ran with the backend and again without it.
  EXPECT_EQ(order, (std::vector<std::string>{"strip", "strip"}));
}

}  // namespace
}  // namespace platform
