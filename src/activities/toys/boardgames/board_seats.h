#pragma once
// The seats of a board for two, as tic-tac-toe and card match keep them: a list of seat
// components, each with its player (the user, an amoeba or nobody) and the side of the board
// where its amoeba stands. The functions take the board, whose seat list is `players`, whose
// paddings are `approachPositionPadding` and `backupPositionPadding`, and whose
// `GetBoardPosition(side, padding)` places a point beside its play area; `game` names the game in
// the errors they log.

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "activities/toys/boardgames/board_seat_geometry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace board_seats {

inline AmoebaSphere* HeadOf(const AmoebaMaker& amoeba) {
    AmoebaController* controller = const_cast<AmoebaMaker&>(amoeba).amoebaController();
    return controller ? controller->head.get() : nullptr;
}

template <class Seat>
Seat* At(const std::vector<engine::Ref<Seat>>& seats, int index) {
    if (index < 0 || index >= int(seats.size())) return nullptr;
    return seats[size_t(index)].get();
}

template <class Seat>
int IndexOf(const std::vector<engine::Ref<Seat>>& seats, const Seat* seat) {
    for (size_t n = 0; n < seats.size(); ++n)
        if (seat && seats[n].get() == seat) return int(n);
    return -1;
}

template <class Seat>
Seat* Of(const std::vector<engine::Ref<Seat>>& seats, const AmoebaMaker& amoeba) {
    for (auto& held : seats)
        if (Seat* seat = held.get(); seat && seat->amoeba() == &amoeba) return seat;
    return nullptr;
}

// The seated amoebas, added to the list of those the board does not push.
template <class Seat>
void AddSeatedAmoebas(const std::vector<engine::Ref<Seat>>& seats,
                      std::vector<engine::Ref<AmoebaMaker>>& amoebas) {
    for (auto& held : seats)
        if (Seat* seat = held.get(); seat && seat->amoeba()) amoebas.emplace_back(seat->amoeba());
}

// The side nearest to the amoeba's head (its body without one) among those not `taken`: left
// before right before bottom when they are as near; bottom when all are taken.
template <class Board, class Taken>
auto NearestFreeSide(const Board& board, const AmoebaMaker& amoeba, Taken taken) {
    using Side = typename Board::BoardPosition;
    float distance[4] = {0, 0, 0, 0};
    const AmoebaSphere* head = HeadOf(amoeba);
    const engine::Vector3 h = head ? head->transform().position() : amoeba.transform().position();
    for (Side side : {Side::Left, Side::Right, Side::Bottom}) {
        const engine::Vector2 d = engine::Vector2(h.x, h.y) - board.GetBoardPosition(side, 0.0f);
        distance[int(side)] = taken(side) ? std::numeric_limits<float>::infinity() : glm::dot(d, d);
    }
    const float left = distance[1], right = distance[2], bottom = distance[3];
    if (left < right && left < bottom) return Side::Left;
    if (right < bottom) return Side::Right;
    return Side::Bottom;
}

// Where the seated amoeba's head goes to approach, to play and to back off; the board's centre,
// logging, for an amoeba that has no seat.
enum class Stand { Approach, Play, Backup };

template <class Board>
engine::Vector2 Position(const Board& board, const AmoebaMaker& amoeba, Stand stand, std::string_view game) {
    const auto* seat = Of(board.players, amoeba);
    if (!seat) {
        static constexpr const char* names[] = {"GetApproachPosition", "GetPlayPosition",
                                                "GetBackupPosition"};
        engine::Log::Error(std::string(names[int(stand)]) + " called with amoeba that is not using " +
                           std::string(game) + ", call AddInUse");
        return engine::Vector2(0.0f);
    }
    switch (stand) {
        case Stand::Approach:
            return board.GetBoardPosition(seat->boardPosition, Board::approachPositionPadding);
        case Stand::Play: {
            const AmoebaSphere* head = HeadOf(amoeba);
            return board.GetBoardPosition(seat->boardPosition, head ? 2.0f * head->Radius() : 0.0f);
        }
        case Stand::Backup:
            return board.GetBoardPosition(seat->boardPosition, Board::backupPositionPadding);
    }
    return engine::Vector2(0.0f);
}

// Whether the seated amoeba's head has come out past its playing position; true, logging, for an
// amoeba that has no seat, and true for one without a head.
template <class Board>
bool HeadOutside(const Board& board, const AmoebaMaker& amoeba, std::string_view game) {
    const auto* seat = Of(board.players, amoeba);
    if (!seat) {
        engine::Log::Error("HeadOutsideBoard called with amoeba that is not using " + std::string(game) +
                           ", call AddInUse");
        return true;
    }
    const AmoebaSphere* head = HeadOf(amoeba);
    if (!head) return true;
    const engine::Vector2 play = board.GetBoardPosition(seat->boardPosition, 2.0f * head->Radius());
    return board_seat_geometry::HeadPastPlayPosition(seat->boardPosition, head->transform().position(), play);
}

// Seats the user in the seat that is not the amoeba's; false, logging, when the amoeba has no seat.
template <class Board>
bool SeatUserOpposite(Board& board, const AmoebaMaker& amoeba, std::string_view game) {
    const int index = IndexOf(board.players, Of(board.players, amoeba));
    if (index < 0) {
        engine::Log::Error("SetOtherPlayerAsHuman called with an amoeba that is not using the " +
                           std::string(game) + " item");
        return false;
    }
    board.SetUserPlayer(index == 0 ? 1 : 0);
    return true;
}

}  // namespace board_seats
