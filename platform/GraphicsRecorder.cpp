/*
 * Holds the current program, texture and attribute pointers until they are replaced or reset, and
 * turns them into one Draw when drawArrays runs. Vertex memory is read only at that moment, so the
 * caller's buffer must stay alive from vertexAttribPointer to the last draw that uses it.
 */
#include "platform/GraphicsRecorder.h"

namespace platform {

void GraphicsRecorder::useProgram(std::string_view program, const AffineTransform& modelView) {
  program_ = std::string(program);
  modelView_ = modelView;
}

void GraphicsRecorder::bindTexture(std::string_view picture) { texture_ = std::string(picture); }

void GraphicsRecorder::vertexAttribPointer(VertexAttribute attribute, int components,
                                           ComponentType type, bool normalized, int stride,
                                           const void* pointer) {
  attributes_[static_cast<int>(attribute)] = {
      true, components, type, normalized, stride, static_cast<const std::uint8_t*>(pointer)};
}

void GraphicsRecorder::drawArrays(Primitive primitive, int first, int count) {
  ++drawCount_;
  const AttributePointer& position = attributes_[static_cast<int>(VertexAttribute::Position)];
  if (!position.set || !position.pointer || first < 0 || count < 0 || position.stride <= 0) {
    return;
  }
  // Byte distance from the position pointer, meaningful only when the attributes share one
  // interleaved buffer.
  const auto offsetOf = [&](VertexAttribute a) -> std::ptrdiff_t {
    const AttributePointer& p = attributes_[static_cast<int>(a)];
    return p.set ? p.pointer - position.pointer : -1;
  };
  last_ = Draw{primitive,
               first,
               count,
               program_,
               texture_,
               modelView_,
               position.stride,
               offsetOf(VertexAttribute::Color),
               offsetOf(VertexAttribute::TexCoord),
               {}};
  // With first 2, count 3 and stride 24, bytes 48 to 119 are copied; widening before the
  // multiplication avoids int overflow.
  const std::uint8_t* begin =
      position.pointer + static_cast<std::ptrdiff_t>(first) * position.stride;
  last_.vertices.assign(begin, begin + static_cast<std::ptrdiff_t>(count) * position.stride);
  if (listener_) listener_(last_);
}

void GraphicsRecorder::reset() {
  // Moved out first, because assigning a fresh recorder replaces the listener too.
  std::function<void(const Draw&)> listener = std::move(listener_);
  *this = GraphicsRecorder();
  listener_ = std::move(listener);
}

}  // namespace platform
