#pragma once
// Placeholder until the database object lands.
class CDB;
