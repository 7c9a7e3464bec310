#include "actors/enemy.h"

#include <cstdlib>
#include <new>

#include "actors/player.h"
#include "world/mov_help.h"

// Under AddressSanitizer every enemy goes back to the allocator, so that one used after its
// death is caught.
#if defined(__SANITIZE_ADDRESS__)
#define ENEMY_KEEPS_MEMORY 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENEMY_KEEPS_MEMORY 0
#endif
#endif
#ifndef ENEMY_KEEPS_MEMORY
#define ENEMY_KEEPS_MEMORY 1
#endif

#if ENEMY_KEEPS_MEMORY
namespace {
// Every kind fits in a block of this size; a larger one would go to the allocator as usual.
const std::size_t BLOCK_SIZE = 64;

// The memory of deleted enemies, one block each, linked through its first bytes. Each thread
// keeps a list of its own, so that a search on a thread of its own shares none of it with the
// game: a block goes to the list of the thread that deletes the enemy, whichever thread made it.
// A thread's blocks stay in its list until the thread ends: there are never more of them than the
// most enemies that were alive at once in it.
struct FreeBlock {
    FreeBlock *next;
};
thread_local FreeBlock *free_blocks = nullptr;
// Set when the thread's list has gone back to the allocator; enemies deleted after that, by
// objects that outlive the thread's own (a Level of static storage), go to the allocator too.
thread_local bool blocks_given_back = false;

struct GiveBackAtThreadEnd {
    ~GiveBackAtThreadEnd()
    {
        blocks_given_back = true;
        while (FreeBlock *block = free_blocks) {
            free_blocks = block->next;
            ::operator delete(block);
        }
    }
};

void keep_block(void *memory)
{
    if (blocks_given_back) {
        ::operator delete(memory);
        return;
    }
    // Made when the thread keeps its first block, and so destroyed when the thread ends.
    static thread_local GiveBackAtThreadEnd give_back;
    (void)give_back;
    FreeBlock *block = static_cast<FreeBlock *>(memory);
    block->next = free_blocks;
    free_blocks = block;
}
}  // namespace

void *Enemy::operator new(std::size_t size)
{
    if (size > BLOCK_SIZE) {
        return ::operator new(size);
    }
    if (FreeBlock *block = free_blocks) {
        free_blocks = block->next;
        return block;
    }
    return ::operator new(BLOCK_SIZE);
}

void Enemy::operator delete(void *memory, std::size_t size)
{
    if (memory == nullptr) {
        return;
    }
    if (size > BLOCK_SIZE) {
        ::operator delete(memory);
        return;
    }
    keep_block(memory);
}
#else
void *Enemy::operator new(std::size_t size)
{
    return ::operator new(size);
}

void Enemy::operator delete(void *memory, std::size_t)
{
    ::operator delete(memory);
}
#endif

Enemy::Enemy(int kind_speed, int kind_jump, char kind_img)
    : speed(kind_speed), jump(kind_jump), state(STATE_LEFT), img(kind_img)
{
}

bool Enemy::player_above(const Player *players) const
{
    for (int p = 0; p < 2; ++p) {
        if (players[p].get_y() < y && std::abs(players[p].get_x() - x) < 32) {
            return true;
        }
    }
    return false;
}

int Enemy::patrol(bool can_move, char ahead)
{
    const bool left = state == STATE_LEFT;
    if (can_move) {
        x += left ? -speed : speed;
        return 0;
    }
    if (bananized && is_solid(ahead)) {
        return -1;
    }
    bananized = false;
    state = left ? STATE_RIGHT : STATE_LEFT;
    return 0;
}
