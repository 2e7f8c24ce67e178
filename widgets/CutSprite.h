#pragma once
// The view of one playing card on the game table: face or back, a page-curl flip from back
// to face, state tints, a damped shake, the gold sparkle of a bomb hint, and the stroke of
// the blade fed to it every frame. The table scene creates one per card id, keeps it for
// the life of the scene and moves it itself. Main thread only.
//
// Card space has its origin at the card's centre: the card is `cardRect` = (-w/2, -h/2, w, h)
// with w and h the face picture's size; edge k runs from corner Ck to C(k+1 mod 4), edge 0
// the bottom, 1 the right, 2 the top, 3 the left.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/ClippingNode.h"
#include "platform/Node.h"
#include "platform/Rect.h"
#include "platform/Sprite.h"
#include "platform/Vec2.h"
#include "widgets/CardState.h"
#include "widgets/TouchState.h"

class CutSprite : public platform::Node {
 public:
  using Points = std::vector<platform::Vec2>;

  // Copies both names; face up, cuttable, and the per-frame update scheduled.
  CutSprite(std::string faceFrameName, std::string backFrameName);

  // Asked whether a cut may start (phase 0) and complete (phase 1); unbound counts as yes.
  std::function<bool(CutSprite*, int)> cutCallback;
  // Fired once at the end of every flip, after the card turned face up and moved one card
  // width to the left.
  std::function<void(CutSprite*)> flippedCallback;

  void setCardState(CardState state);
  CardState getCardState() const { return cardState; }

  // Tints of the face picture.
  void TintToDisable(float seconds);
  void TintToFreeze(float seconds);
  void TintToDeathCardFocus();
  // A flash to a light blue and back to the colour the face had when called.
  void TintToSelectForcus(float seconds);
  void fadeToRed(bool back);
  void ResetTint();

  // The bomb hint: a light gold tint, a pop, and gold specks while it lasts.
  void enableGoldCard();
  void disableGoldCard();
  void particleEndCallback(int index);

  // One second of damped noise about the current position; stopshake ends it next frame.
  void shake();
  void stopshake();

  // The blade's latest touch, handed over every frame by the table.
  void UpdateTouch(TouchState state);

  // ---- Cutting. One step of the blade stroke from a to b, in card space.
  void BladeMove(platform::Vec2 a, platform::Vec2 b);
  // Splits the card along the recorded stroke and sends the halves flying, once the owner
  // agrees; drops the stroke when it does not join two different edges.
  void DoClipping();
  void CancelClipping();
  bool IsDoClipped() const { return clipped; }
  // Makes a cut card cuttable again for the next hand; it also ends the stroke that cut it,
  // so the first touch on the reused card starts a new one.
  void ResetClipped();
  // The centroid of the closed polygon of the first count points; the mean of the points
  // when the polygon has no area.
  static platform::Vec2 compute2DPolygonCentroid(const platform::Vec2* polygon, int count);

  // Where segment a-b meets the edges of r, in the order bottom, right, top, left (end
  // points count; a segment lying along an edge does not meet it): 0 to 4 points.
  static Points lineRect(platform::Vec2 a, platform::Vec2 b, const platform::Rect& r);
  // The first edge (0..3) met by the segment from the card centre to p; -1 for none.
  int getRectSegmentThisPointBelongTo(platform::Vec2 p) const;

  // Read-only views for the owner and tests.
  platform::Sprite* getFaceSprite() const { return faceSprite.get(); }
  platform::Sprite* getBackSprite() const { return backSprite.get(); }
  const platform::Rect& getCardRect() const { return cardRect; }
  const Points& getCorners() const { return corners; }
  platform::ClippingNode* getFlipBackClip() const { return flipBackClip.get(); }
  platform::ClippingNode* getFlipFaceClip() const { return flipFaceClip.get(); }
  const std::vector<platform::RefPtr<platform::Sprite>>& getGoldSparks() const {
    return goldSparks;
  }
  bool isCuttable() const { return cuttable; }
  bool isCutting() const { return cutting; }
  const Points& getCutPath() const { return cutPath; }
  platform::ClippingNode* getCutHalfA() const { return cutHalfA.get(); }
  platform::ClippingNode* getCutHalfB() const { return cutHalfB.get(); }
  bool isTracking() const { return tracking; }
  platform::Vec2 getLastPoint() const { return lastPoint; }
  platform::Vec2 getCurrentPoint() const { return currentPoint; }
  float getFoldAngle() const { return foldAngle; }
  platform::Vec2 getFoldPoint() const { return foldPoint; }

  void update(float dt) override;
  std::string_view typeName() const override { return "CutSprite"; }

 protected:
  void build() override;

 private:
  void advanceFlip();
  // The fold's two parts: X stays, Y turns over; false when the fold meets no pair of
  // edges that splits the card.
  bool ClipCurrentRectToPolygon(const Points& fold, Points& unturned, Points& turned) const;
  // The two polygons of the card on either side of path, which runs from edge s to edge e
  // (s < e); false for any other pair of edges.
  bool splitCard(const Points& path, int s, int e, Points& a, Points& b) const;
  // A clipping node over a copy of the picture, made on first use, stencil cleared and
  // shown again afterwards.
  void prepareClip(platform::RefPtr<platform::ClippingNode>& clip, const std::string& frameName,
                   platform::Size size);
  // One half of a cut: a clipping node over a copy of the face that hides polygon, made on
  // first use and reused after; it flies by flight and turns by turn radians.
  void CreateClippingMask(const Points& polygon, int count,
                          platform::RefPtr<platform::ClippingNode>& half, platform::Vec2 pivot,
                          float turn, platform::Vec2 flight);
  void updateGoldSparks(float dt);
  void shakeStep(float dt);
  void tintFace(platform::RefPtr<platform::Action> action);
  platform::Vec2 touchInCardSpace(platform::Vec2 world) const;

  platform::RefPtr<platform::Sprite> faceSprite;
  std::string faceFrameName;
  platform::RefPtr<platform::ClippingNode> cutHalfA;
  platform::RefPtr<platform::ClippingNode> cutHalfB;
  platform::Rect cardRect;
  Points cutPath;  // the blade stroke inside the card, in order
  bool cutting = false;
  bool cuttable = true;
  Points corners;  // C0 bottom-left, C1 bottom-right, C2 top-right, C3 top-left
  bool clipped = false;
  bool tracking = false;
  platform::Vec2 lastPoint;
  platform::Vec2 currentPoint;
  std::array<platform::Vec2, 103> polygonBuffer{};  // a thinned stroke of 100 points + 3 corners
  platform::RefPtr<platform::Sprite> backSprite;
  std::string backFrameName;
  CardState cardState = FaceUp;
  platform::RefPtr<platform::ClippingNode> flipBackClip;
  platform::RefPtr<platform::ClippingNode> flipFaceClip;
  float foldAngle = 0;  // radians
  platform::Vec2 foldPoint;
  bool flipSoundPending = false;
  float flipDuration = 0;
  float flipElapsed = 0;
  bool shakeStopRequested = false;
  platform::Vec2 shakeStart;
  std::vector<platform::RefPtr<platform::Sprite>> goldSparks;
  bool goldOn = false;
  float sparkTimer = 0;

  // One clock for every card's shake: each shaking card advances it.
  static double shakeElapsed;
};
