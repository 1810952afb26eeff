#pragma once
// Registers every component type that scene files may name.
void RegisterAllComponents();
