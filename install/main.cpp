// install: placeholder until the configuration program is built.
int main() { return 0; }
