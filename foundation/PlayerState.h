#pragma once

// The values of `Player::playerState`. The state is a plain int because it travels
// through the save texts as a number; these names give its values. A seat is in the
// hand while it is `Playing` or `Passed`.

namespace PlayerState {

inline constexpr int Playing = -1;   // in the hand, has not passed in the current round
inline constexpr int Passed = 0;     // passed in the current round; Playing again at its end
inline constexpr int First = 1;      // went out first (placement scoring at four seats only)
inline constexpr int Second = 2;     // placement scoring at four seats only
inline constexpr int Third = 3;      // placement scoring at four seats only
inline constexpr int Last = 4;       // placement scoring at four seats only
inline constexpr int Death = 5;      // still held all 13 cards when the hand was decided
inline constexpr int NotSeated = 6;  // seat 1 or 3 at a two-seat table

}  // namespace PlayerState
