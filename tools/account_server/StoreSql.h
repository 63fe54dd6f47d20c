#pragma once

// The SQL that both stores speak alike: the profiles table and the profile writes. Placeholders
// are written $1, $2…, which PostgreSQL takes and SQLite reads as parameters numbered in order.

#include "account_server/AccountStore.h"

// The six progress columns, named as the wire names them, in the order Progress holds them.
#define SG_PROGRESS_COLUMNS                                                                                  \
    "pirate_chapter, pirate_lesson, royaute_chapter, royaute_lesson, animals_chapter, animals_lesson"

// The profiles table after its account_id column, whose type each store gives.
#define SG_PROFILE_COLUMNS                                                                                   \
    "    profile_num INTEGER NOT NULL CHECK (profile_num BETWEEN 0 AND 5),\n"                                \
    "    sprite_idx INTEGER NOT NULL,\n"                                                                     \
    "    name TEXT NOT NULL,\n"                                                                              \
    "    is_added INTEGER NOT NULL CHECK (is_added IN (0, 1)),\n"                                            \
    "    pirate_chapter INTEGER NOT NULL,\n"                                                                 \
    "    pirate_lesson INTEGER NOT NULL,\n"                                                                  \
    "    royaute_chapter INTEGER NOT NULL,\n"                                                                \
    "    royaute_lesson INTEGER NOT NULL,\n"                                                                 \
    "    animals_chapter INTEGER NOT NULL,\n"                                                                \
    "    animals_lesson INTEGER NOT NULL,\n"                                                                 \
    "    PRIMARY KEY (account_id, profile_num)\n"

namespace account_server {

// The write of one profile: $1 to $9 the record's values from sprite_idx on (in table order),
// $10 the account's id, $11 the slot. It changes one row, or none when the mode forbids it.
inline const char* ProfileWriteSql(ProfileWrite mode)
{
    switch (mode)
    {
    case ProfileWrite::Insert:
        return "INSERT INTO profiles (sprite_idx, name, is_added, " SG_PROGRESS_COLUMNS
               ", account_id, profile_num) "
               "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) ON CONFLICT DO NOTHING";
    case ProfileWrite::Update:
        return "UPDATE profiles SET sprite_idx = $1, name = $2, is_added = $3, pirate_chapter = $4, "
               "pirate_lesson = $5, royaute_chapter = $6, royaute_lesson = $7, animals_chapter = $8, "
               "animals_lesson = $9 WHERE account_id = $10 AND profile_num = $11";
    case ProfileWrite::Upsert:
        break;
    }
    return "INSERT INTO profiles (sprite_idx, name, is_added, " SG_PROGRESS_COLUMNS
           ", account_id, profile_num) "
           "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) "
           "ON CONFLICT (account_id, profile_num) DO UPDATE SET "
           "sprite_idx = excluded.sprite_idx, name = excluded.name, is_added = excluded.is_added, "
           "pirate_chapter = excluded.pirate_chapter, pirate_lesson = excluded.pirate_lesson, "
           "royaute_chapter = excluded.royaute_chapter, royaute_lesson = excluded.royaute_lesson, "
           "animals_chapter = excluded.animals_chapter, animals_lesson = excluded.animals_lesson";
}

} // namespace account_server
