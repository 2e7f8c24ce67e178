#pragma once
// The headless stand-in for the graphics device that custom commands draw with: the
// calls a device would take (program, texture, vertex attribute pointers, draw arrays),
// recorded so tests can check what was drawn. It counts the draw-array calls and keeps a
// copy of the vertices of the last one, which a drawing backend may also hear of. Owned by
// the Renderer; main thread only.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/AffineTransform.h"

namespace platform {

enum class VertexAttribute { Position, Color, TexCoord };
enum class ComponentType { Float, UnsignedByte };
enum class Primitive { Triangles, TriangleStrip, TriangleFan };

class GraphicsRecorder {
 public:
  struct AttributePointer {
    bool set = false;
    int components = 0;
    ComponentType type = ComponentType::Float;
    bool normalized = false;
    int stride = 0;
    const std::uint8_t* pointer = nullptr;
  };
  struct Draw {
    Primitive primitive = Primitive::Triangles;
    int first = 0;
    int count = 0;
    std::string program;
    std::string texture;
    AffineTransform modelView;
    int stride = 0;                      // of the position attribute
    std::ptrdiff_t colorOffset = -1;     // bytes from the position, -1 when unset
    std::ptrdiff_t texCoordOffset = -1;  // the same
    std::vector<std::uint8_t> vertices;  // count vertices from first, stride bytes each
  };

  void useProgram(std::string_view program, const AffineTransform& modelView);
  void bindTexture(std::string_view picture);
  void vertexAttribPointer(VertexAttribute attribute, int components, ComponentType type,
                           bool normalized, int stride, const void* pointer);
  // Needs the position pointer; without it the call is only counted.
  void drawArrays(Primitive primitive, int first, int count);

  std::uint64_t drawArraysCount() const { return drawCount_; }
  const Draw& lastDraw() const { return last_; }
  // A field of vertex index of the last draw, byteOffset bytes into the vertex.
  template <typename T>
  T vertexField(int index, std::size_t byteOffset) const {
    T value{};
    const std::size_t at = static_cast<std::size_t>(index) * last_.stride + byteOffset;
    if (index >= 0 && at + sizeof(T) <= last_.vertices.size()) {
      std::memcpy(&value, last_.vertices.data() + at, sizeof(T));
    }
    return value;
  }

  // Hears every recorded draw, right after it is recorded; kept by reset().
  void setDrawListener(std::function<void(const Draw&)> listener) {
    listener_ = std::move(listener);
  }

  void reset();

 private:
  AttributePointer attributes_[3];
  std::string program_;
  std::string texture_;
  AffineTransform modelView_;
  std::uint64_t drawCount_ = 0;
  Draw last_;
  std::function<void(const Draw&)> listener_;
};

}  // namespace platform
