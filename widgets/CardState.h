#pragma once
// What a card view shows: its back, the page-curl turn from back to face, or its face.
// Plain int values, stored by the card view and read by the table.

enum CardState {
  FaceDown = 0,
  Flipping = 1,
  FaceUp = 2,
};
