// Placeholder until the configuration program is built.
