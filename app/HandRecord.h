#pragma once
// What selfplay keeps of one played hand: the deal, every move with its seat and policy,
// every event and the result; printed as text while the hand is played and written as
// one line of JSON once it is over. Values; one thread.

#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/DealSeed.h"

namespace app {

enum class Policy { Search, FirstLegal };
constexpr int kPolicyCount = 2;

inline const char* policyName(Policy policy) {
  return policy == Policy::Search ? "search" : "first";
}

inline std::optional<Policy> parsePolicy(std::string_view text) {
  if (text == "search") return Policy::Search;
  if (text == "first") return Policy::FirstLegal;
  return std::nullopt;
}

inline std::string cardText(int card) {
  static constexpr std::string_view kRanks = "3456789TJQKA2";
  static constexpr std::string_view kSuits = "scdh";
  return {kRanks[card / 4], kSuits[card % 4]};
}

inline std::string cardsText(const std::vector<int>& cards) {
  if (cards.empty()) return "pass";
  std::string text;
  for (const int card : cards) {
    if (!text.empty()) text += ' ';
    text += cardText(card);
  }
  return text;
}

// One move of a hand as it was played.
struct MoveEntry {
  int seat = -1;
  Policy policy = Policy::FirstLegal;
  std::vector<int> cards;
  bool searched = false;  // search policy: a tree was searched (false: settled by rule)
  int iterations = 0;
  bool corrected = false;  // the driver replaced a move that broke the rules
  bool refused = false;    // the worker's check replaced the driver's move
};

// One event of a hand, after `after` moves.
struct EventEntry {
  std::size_t after = 0;
  std::string type;  // "round over", "bomb", "out first", ..., "hand over", "instant win"
  int seat = -1;
  int bombedSeat = -1;     // bombs only
  int points = 0;          // bombs only
  std::vector<int> cards;  // instant wins only
};

inline std::string eventText(const EventEntry& event) {
  if (event.type == "bomb") {
    return "bomb by seat " + std::to_string(event.seat) + " on seat " +
           std::to_string(event.bombedSeat) + ", " + std::to_string(event.points) + " points";
  }
  if (event.type == "instant win") {
    return "instant win of seat " + std::to_string(event.seat) + " with " + cardsText(event.cards);
  }
  if (event.seat >= 0) return "seat " + std::to_string(event.seat) + " " + event.type;
  return event.type;
}

// Everything about one played hand, for the summary and the record.
struct HandRecord {
  DealSeed seed;
  int number = 0;     // the hand's (or the deal's) number, from 1
  int rotation = -1;  // strength mode: the rotation of the policies; -1 otherwise
  std::array<Policy, 4> policies{};
  std::array<std::vector<int>, 4> dealt;
  int starts = -1;
  int mandatoryCard = -1;
  std::vector<MoveEntry> moves;
  std::vector<EventEntry> events;
  int winner = -1;  // the seat out first, or the seat of an instant win
  bool instantWin = false;
  std::array<int, 4> points{};
};

// Text as a JSON string.
inline std::string jsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

inline std::string jsonCards(const std::vector<int>& cards) {
  std::string json = "[";
  for (const int card : cards) {
    if (json.size() > 1) json += ',';
    json += jsonString(cardText(card));
  }
  return json + "]";
}

// One hand as one line of JSON. The deal seed is a string: it may exceed the integers
// that every JSON reader holds exactly.
inline std::string handJson(const HandRecord& hand) {
  const int gameMode = hand.seed.gameMode;
  std::string json = "{\"hand\":" + std::to_string(hand.number);
  if (hand.rotation >= 0) json += ",\"rotation\":" + std::to_string(hand.rotation);
  json += ",\"dealSeed\":" + jsonString(std::to_string(hand.seed.value()));
  json += ",\"gameCode\":" + std::to_string(gameMode);
  json += ",\"deckCards\":" + std::to_string(hand.seed.deckCards);
  json += ",\"starts\":" + std::to_string(hand.starts);
  json += ",\"mandatoryCard\":" +
          (hand.mandatoryCard < 0 ? std::string("null") : jsonString(cardText(hand.mandatoryCard)));
  json += ",\"seats\":[";
  bool first = true;
  for (int seat = 0; seat < 4; ++seat) {
    if (!isSeated(gameMode, seat)) continue;
    if (!first) json += ',';
    first = false;
    json += "{\"seat\":" + std::to_string(seat) +
            ",\"policy\":" + jsonString(policyName(hand.policies[seat])) +
            ",\"cards\":" + jsonCards(hand.dealt[seat]) + "}";
  }
  json += "],\"moves\":[";
  for (std::size_t i = 0; i < hand.moves.size(); ++i) {
    const MoveEntry& move = hand.moves[i];
    if (i > 0) json += ',';
    json += "{\"seat\":" + std::to_string(move.seat) +
            ",\"policy\":" + jsonString(policyName(move.policy)) +
            ",\"cards\":" + jsonCards(move.cards);
    if (move.policy == Policy::Search) {
      json += std::string(",\"searched\":") + (move.searched ? "true" : "false");
      if (move.searched) json += ",\"iterations\":" + std::to_string(move.iterations);
      json += std::string(",\"corrected\":") + (move.corrected ? "true" : "false");
      json += std::string(",\"refused\":") + (move.refused ? "true" : "false");
    }
    json += "}";
  }
  json += "],\"events\":[";
  for (std::size_t i = 0; i < hand.events.size(); ++i) {
    const EventEntry& event = hand.events[i];
    if (i > 0) json += ',';
    json += "{\"after\":" + std::to_string(event.after) + ",\"type\":" + jsonString(event.type);
    if (event.seat >= 0) json += ",\"seat\":" + std::to_string(event.seat);
    if (event.type == "bomb") {
      json += ",\"bombedSeat\":" + std::to_string(event.bombedSeat) +
              ",\"points\":" + std::to_string(event.points);
    }
    if (event.type == "instant win") json += ",\"cards\":" + jsonCards(event.cards);
    json += "}";
  }
  json += "],\"result\":{\"winner\":" + std::to_string(hand.winner) +
          ",\"instantWin\":" + (hand.instantWin ? "true" : "false") + ",\"points\":[";
  for (int seat = 0; seat < 4; ++seat) {
    if (seat > 0) json += ',';
    json += isSeated(gameMode, seat) ? std::to_string(hand.points[seat]) : "null";
  }
  return json + "]}}";
}

}  // namespace app
