#pragma once
// Batches of passwords that hold every kind of character their pool has (character_kinds.h): a
// password that lacks a kind is drawn again whole, which is taking the next one drawn, so every
// password kept is exactly as likely as it is among those drawn.
#include "generator/rules/character_kinds.h"

#include <functional>

// Fills passwordBatch with eight passwords that hold every kind, taken in order from the
// batches that draw() puts into passwordBatch; the passwords passed over are wiped.
void drawEveryKindBatch(CharacterKinds kinds, const std::function<void()>& draw);
