#pragma once

// The user's answer when a file to be written already exists.
enum class ClashAnswer { Replace, Skip, ReplaceAll, Cancel };
